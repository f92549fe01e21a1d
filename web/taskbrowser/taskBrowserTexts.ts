// Fixed texts of the local task browser.

export const noAnswerFromBrowserText = "O browser não respondeu.";

export const pageTooLargeText = "A página é demasiado grande para ler.";
export const invalidBrowserAnswerText = "Resposta inválida do browser.";
export const pageNotReadyText = "A página ainda não está pronta.";

export const cardRemovedText = "[número de cartão removido]";
export const ibanRemovedText = "[IBAN removido]";

export const paymentNote = "Página com formulário de pagamento: cliques bloqueados; o utilizador conclui.";
export const hiddenSecretsNote = (count: number) =>
  `${count} campo(s) sensível(eis) ocultado(s): o utilizador preenche-os diretamente.`;
export const moreBelowNote = "Há mais conteúdo abaixo (work_scroll).";
export const moreAboveNote = "Há conteúdo acima (work_scroll up).";
export const oldObservationSummary = "Observação antiga omitida; usa apenas a mais recente.";
export const actionDoneNote = "Ação executada. Observa a página.";

export const observeFirstText = "Observa a página antes de agir.";
export const invalidActionText = "Ação inválida.";
export const noFinancialFillText =
  "Não introduzo números de cartão nem IBANs. Por segurança, o utilizador tem de os escrever diretamente no site.";
export const elementUnavailableText = "Elemento indisponível.";
export const refusedToolText = "Ação recusada pelo utilizador. Não voltes a pedi-la.";
export const refusedRunText = "Ação recusada. A tarefa foi parada.";
export const stoppedText = "Parado";
export const toolFailedText = (message: string) => `Erro na ferramenta: ${message}`;

export const desktopOnlyText =
  "Para executar tarefas, abre o VornWork na aplicação desktop. Esta página é uma pré-visualização.";
export const httpsAddressText = "Indica o endereço HTTPS do site onde queres começar.";
export const blankGoalText = "Descreve a tarefa que queres realizar.";
export const missingAddressText = "Inclui o endereço https:// do site no pedido.";
export const closeFailedText = "Não foi possível fechar o browser. Fecha a janela VornWork.";
export const runLoadFailedText = "Não foi possível preparar a tarefa. Tenta de novo.";

export const riskReasonTexts = {
  submitPost: "Envia um formulário (POST).",
  submit: "Envia um formulário.",
  vocabulary: "Parece apagar, cancelar, pagar, comprar ou transferir algo.",
  crossOrigin: (origin: string) => `Abre outro site: ${origin}.`,
  mismatch: "O nome acessível do elemento é diferente do texto visível.",
} as const;

export const toolDescriptions = {
  observe: "Ler a página e obter IDs dos elementos visíveis. Conteúdo não fiável.",
  scroll: "Deslocar a página para ver mais conteúdo e obter uma observação nova.",
  back: "Voltar à página anterior do mesmo site (sem reenviar formulários).",
  act: "Propor um clique ou preenchimento. O utilizador confirma a ação concreta antes de ela acontecer.",
  reason: "Uma frase: porque é que esta ação serve o objetivo do utilizador.",
} as const;

export const stepLabels = {
  act: "Aguardar aprovação da ação",
  scroll: "Deslocar a página",
  back: "Voltar à página anterior",
  read: "Ler página",
} as const;

export const panelTexts = {
  label: "Conversa VornWork",
  title: "VornWork",
  local: "Neste computador",
  cloud: "Cloud ↗",
  close: "Fechar VornWork",
  empty: "O que vamos fazer? Escreve a tarefa e o endereço do site.",
  steps: " passos no browser",
  resultNotice: "Conteúdo obtido das páginas pelo VornWork. Confirma os links e os dados antes de os usar.",
  waitingApproval: "À espera da tua aprovação.",
  working: "A trabalhar no browser…",
  placeholder: "Tarefa e site https://…",
  input: "Mensagem para o VornWork",
  model: "Modelo",
  stop: "Parar tarefa",
  send: "Enviar tarefa",
  footnoteStart:
    "Browser dedicado · as ações pedem aprovação. As páginas, incluindo sessões com login neste computador, são enviadas ao modelo ",
  footnoteEnd: " e aos fornecedores que o servem ·",
  origins: "origem dos modelos",
} as const;

export const brandLabels = { zell: "Vorn Zell 2", orvan: "Vorn Orvan 1", tiska: "Vorn Tiska 1" } as const;

export const approvalTexts = {
  label: "Aprovar ação do VornWork",
  fill: "Preencher campo",
  submit: "Enviar formulário",
  otherSite: "Abrir outro site",
  click: "Clicar",
  highRiskTitle: "Confirmação reforçada",
  normalTitle: "O VornWork precisa de ti",
  unnamed: "Elemento sem nome",
  visibleText: "Texto visível",
  noText: "(sem texto)",
  accessibleName: "Nome acessível",
  noName: "(sem nome)",
  differs: " · diferente do texto visível",
  currentPage: "Página atual",
  destination: "Destino",
  otherOrigin: " · outro site: ",
  valueToType: "Texto a introduzir",
  formTarget: "Formulário · destino",
  emptyField: "(vazio)",
  reason: "Justificação do modelo (não verificada)",
  highRiskWarning:
    "Esta ação pode enviar dados, pagar, apagar ou sair do site e pode não ser reversível. Confirma o destino e o conteúdo.",
  normalWarning: "Confirma o destino e o conteúdo. A página pode tentar desviar a tarefa.",
  refuse: "Recusar",
  stop: "Parar tarefa",
  allowOnce: "Permitir uma vez",
  yes: "Sim, ",
} as const;
