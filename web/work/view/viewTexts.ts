// The task view's own texts.

export const viewTexts = {
  youControl: "Estás a controlar o browser",
  waitingForYou: "À espera de ti",
  partial: "Parou antes do fim",
  retryRead: "Tentar novamente",
  refreshing: "A atualizar…",
  stop: "Parar tarefa",
  stopTip: "Parar",
  resumed: "Retomada depois de uma atualização do servidor",
  savedSessions: "A usar a sessão guardada de ",
  connectors: "Conectores: ",
  showLess: "Mostrar menos",
  showDetails: "Ver detalhes",
  showAll: (n: number) => `Ver tudo (${n})`,
  takeoverTitle: "O agente precisa de ti",
  takeoverBody:
    "Fazes esse passo no browser da tarefa e devolves-lho. O agente fica em pausa, os prazos também, e nunca vê o que escreves.",
  signIn: "Entrar",
  takeOver: "Assumir o browser",
  sources: "Fontes",
  writing: "A escrever…",
  gaps: "Pode faltar: ",
  activity: "Ver a atividade",
  worked: "Trabalhou ",
  steps: (n: number) => (n === 1 ? "1 passo" : `${n} passos`),
  continue: "Continuar",
  auditShow: "Ver o registo",
  auditHide: "Esconder o registo",
  modeAuto: "Aprovações: automático (um revisor aprova a rotina)",
  modeManual: "Aprovações: perguntar sempre",
  liveViewer: "Browser da tarefa",
  replayViewer: "O que o agente fez",
  cloudNote: "Podes sair: a tarefa continua na cloud",
  cloudNoteLong: "Podes sair: a tarefa continua na cloud e avisamos-te no fim.",
  pagesNote: "Conteúdo obtido das páginas — confirma os dados antes de os usar",
  processedBy: "As páginas são processadas por ",
  sentTo: (model: string, base: string, providers: readonly string[]) =>
    `As páginas desta tarefa são enviadas a ${model} (${base}) · fornecedores: ${providers.join(", ")} ·`,
  modelOrigins: "origem dos modelos",
  answerSent: "Resposta enviada.",
  sentNow: "Enviado. O agente lê a mensagem no próximo passo.",
  newRun: "A tarefa continua numa nova execução.",
  retryStep: (text: string) => `Tenta de novo este passo, que falhou: «${text}».`,
} as const;

export const viewErrors = {
  decide: "Não foi possível confirmar.",
  send: "Não foi possível enviar.",
  continue: "Não foi possível continuar.",
  takeOver: "Não foi possível assumir o browser.",
  audit: "Não foi possível ler o registo.",
} as const;

export const resultTexts = {
  group: "Resultado",
  copy: "Copiar",
  copied: "Copiado",
  copyFailed: "Não foi possível copiar.",
  export: "Exportar",
  share: "Partilhar",
  shared: "Link copiado — quem o tiver vê esta conversa (só de leitura).",
  shareFailed: "Não foi possível criar o link.",
  edit: "Editar o pedido",
} as const;

export const exportFormats = [
  { formato: "docx", rotulo: "Word (.docx)" },
  { formato: "pdf", rotulo: "PDF" },
  { formato: "md", rotulo: "Markdown (.md)" },
] as const;
