// Fixed texts of the task's files and their preview.

export const fileTexts = {
  section: "Ficheiros",
  head: "Ficheiros ",
  oneImage: "Imagem",
  sandbox: " · computador da tarefa",
  download: "Descarregar",
  preview: "Pré-visualizar",
  save: "Guardar na Biblioteca",
  saved: "Na Biblioteca",
  close: "Fechar",
  loading: " A carregar…",
  failed: "Não foi possível carregar a pré-visualização.",
  none: "Este ficheiro não tem pré-visualização. Descarrega-o para o abrir.",
  pages: "Páginas",
  showPages: "Ver as páginas",
  showPdf: "Ver em PDF",
  saveFailed: "Não foi possível guardar na Biblioteca.",
  generic: "Ficheiro",
} as const;

export const fileLabels = {
  images: (n: number) => `${n} imagens`,
  fullScreen: (nome: string) => `Ver ${nome} em ecrã inteiro`,
  preview: (nome: string) => `Pré-visualizar ${nome}`,
  download: (nome: string) => `Descarregar ${nome}`,
  save: (nome: string) => `Guardar ${nome} na Biblioteca`,
  saved: (nome: string) => `${nome} já está na Biblioteca`,
  savedNotice: (nome: string) => `${nome} foi guardado na Biblioteca.`,
  downloadFailed: (nome: string) => `Não foi possível descarregar ${nome}.`,
  frame: (nome: string) => `Pré-visualização de ${nome}`,
  page: (nome: string, n: number) => `Pré-visualização de ${nome}, página ${n}`,
  pageButton: (n: number) => `Página ${n}`,
} as const;
