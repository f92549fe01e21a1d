// The library page's own texts.

export const libraryTexts = {
  title: "Biblioteca",
  subtitle: "Os teus ficheiros, prontos a consultar nas conversas.",
  searchLabel: "Pesquisar documentos",
  searchPlaceholder: "Pesquisar documentos…",
  loading: "A carregar…",
  countSuffix: " documentos",
  noMatch: "Nenhum documento corresponde à pesquisa.",
  empty: "Ainda não há documentos. Anexa um ficheiro numa conversa para começar.",
  loadFailed: "Não foi possível carregar a biblioteca.",
  deleteFailed: "Não foi possível apagar o documento. Tenta novamente.",
  openConversation: "abrir conversa",
  delete: "Apagar",
  deleteArmed: "Apagar mesmo?",
  excerpts: " excertos",
} as const;

/** The badge text of each indexing state; any other state is shown as it came. */
export const documentStateLabels: Readonly<Record<string, string>> = {
  pending: "na fila",
  parsing: "a ler",
  chunking: "a partir",
  embedding: "a indexar",
  ready: "indexado",
  failed: "falhou",
};
