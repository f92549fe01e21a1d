// Texts of the coding tools: what the model reads back and what the user is asked.

export const invalidPathText = "Caminho inválido.";
export const invalidWindowsPathText = "Caminho Windows inválido.";
export const outsideProjectText = (path: string) => `caminho fora do projeto: ${path}`;

export const unexpectedReadText = "Resposta inesperada ao ler o ficheiro.";
export const unexpectedListingText = "Resposta inesperada ao listar a pasta.";

export const readFailedText = (message: string) => `Erro a ler: ${message}`;
export const emptyFileText = "(ficheiro vazio)";
export const genericFailedText = (message: string) => `Erro: ${message}`;
export const emptyDirText = "(vazio)";
export const noMatchesText = "(sem correspondências)";

export const emptyPlanText = "lista de tarefas vazia";
export const planUpdatedText = (done: number, all: number) => `Plano atualizado (${done}/${all} feitas):`;

export const editFailedText = (message: string) => `Erro a editar: ${message}`;
export const oldTextMissingText = "old_string não encontrado no ficheiro.";
export const oldTextRepeatedText = (count: number) => `old_string aparece ${count}× — torna-o único.`;
export const oldTextEmptyText = "old_string não pode estar vazio.";
export const editSummary = (path: string) => `Editar ${path}`;
export const editedText = (path: string) => `Editado ${path}.`;

export const writeFailedText = (message: string) => `Erro a escrever: ${message}`;
export const createSummary = (path: string) => `Criar ${path}`;
export const overwriteSummary = (path: string) => `Escrever ${path}`;
export const writtenText = (path: string) => `Escrito ${path}.`;

export const changedMeanwhileText = "O ficheiro foi alterado entretanto. Revê as diferenças antes de desfazer.";

export const emptyCommandText = "comando vazio";
export const blockedCommandText = (reason: string) => `Comando bloqueado por segurança: ${reason}.`;
export const runFailedText = (message: string) => `Erro ao executar: ${message}`;
export const noOutputText = "(sem saída)";
export const timedOutMark = "[terminado: timeout]";
export const cancelledMark = "[terminado: cancelado]";
export const exitMark = (code: number) => `[exit ${code}]`;

export const badUrlText = "URL inválido: tem de começar por http:// ou https://";
export const credentialsInUrlText = "URL inválido: não pode levar credenciais.";
export const localAddressText = (host: string) =>
  `URL recusado: ${host} é um endereço local ou de uma rede privada, que o Vorn Code não visita.`;
export const fetchSummary = (url: string) => `Ir buscar ${url}`;
export const fetchOutsideListDetail =
  "Domínio fora da lista autorizada. O URL inteiro (incluindo a query) sai para esse servidor.";
export const fetchRedirectOutsideListDetail =
  "O pedido foi redirecionado para um domínio fora da lista autorizada. O URL inteiro (incluindo a query) sai para esse servidor.";
export const opaqueRedirectText = (url: string) =>
  `O servidor redirecionou ${url} para um destino que não se pode verificar aqui. Pede o URL final diretamente.`;
export const tooManyRedirectsText = (url: string) => `Demasiados redirecionamentos a partir de ${url}`;
export const redirectRefusedText = (scheme: string) => `Redirecionamento recusado para ${scheme}`;
export const fetchHttpErrorText = (status: number, url: string) => `HTTP ${status} ao ir buscar ${url}`;
export const truncatedMark = "… (truncado)";
export const emptyAnswerText = "(resposta vazia)";
export const fetchCancelledText = "Cancelado.";
export const fetchFailedText = (message: string) => `Erro a ir buscar o URL: ${message}`;
export const fetchTimeLimitText = "O pedido demorou mais de 20 segundos.";

/** Shown by the code screen when a folder is not (or no longer) approved. */
export const projectDeniedText =
  "O Vorn Code não tem acesso a esta pasta. Para proteger o teu computador, só trabalha em pastas que escolheste no seletor — escolhe-a de novo para continuar.";
