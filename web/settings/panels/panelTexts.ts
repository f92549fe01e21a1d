/** The sentences of the account panel, the VornWork preferences and the saved sessions. */
export const accountTexts = {
  changeLabel: "Mudar a palavra-passe",
  setLabel: "Definir uma palavra-passe",
  current: "Password atual",
  newPassword: "Password nova (mín. 15 caracteres)",
  repeat: "Repete a password nova",
  saving: "A guardar…",
  save: "Guardar password",
  set: "Definir password",
  mismatch: "As passwords novas não coincidem.",
  failed: "Falhou.",
  changed: "Password alterada. A autorizar novamente…",
  defined: "Password definida. A autorizar novamente…",
  deleteTitle: "Apagar a conta",
  deleteText:
    "Apagar a conta remove permanentemente todas as conversas, documentos, chaves de API e saldo. Não há forma de recuperar.",
  deleteOpen: "Apagar a minha conta",
  typeWord: "Escreve APAGAR para confirmar",
  cancel: "Cancelar",
  deleteNow: "Apagar definitivamente",
  deleting: "A apagar…",
  deleteFailed: "Não foi possível apagar a conta.",
  unreachable: "Não foi possível contactar o servidor. Tenta novamente.",
} as const;

export const workTexts = {
  loading: "A carregar…",
  loadFailed: "Não foi possível carregar as definições do VornWork.",
  saveFailed: "Não foi possível guardar.",
  phoneTitle: "Avisos do VornWork no telemóvel",
  phoneSub: "Quando uma tarefa termina, falha ou precisa de ti. Vale para a tua conta.",
  modeTitle: "Modo de aprovação",
  modeSub: "Como o agente te pede autorização nas tarefas novas.",
  manual: "Manual",
  manualSub: "Cada clique e preenchimento pede a tua aprovação.",
  automatic: "Automático",
  automaticSub:
    "Um revisor (modelo Vorn) aprova as ações de rotina e escala o que for incerto. Apagar, pagar e transferir pedem-te sempre; cada aprovação automática fica no registo com a razão.",
  planTitle: "Planear antes de agir",
  planSub: "Nas tarefas longas, mostra o plano antes de começar — podes aprovar ou editar.",
  permissionsTitle: "Permissões guardadas",
  permissionsSub: "O que escolheste «permitir sempre». Revoga quando quiseres.",
  sites: "Sites",
  noSites:
    "Nenhum. Numa aprovação de um clique ou preenchimento simples, escolhe «Permitir sempre» para o site. Envios, eliminações e pagamentos perguntam sempre.",
  tools: "Ferramentas de conectores",
  noTools:
    "Nenhuma. Numa aprovação de uma ferramenta de um conector que só altera dados (não envia, não apaga), escolhe «Permitir sempre esta ferramenta».",
  revoke: " Revogar",
  revokeSite: (origin: string) => `Revogar ${origin}`,
  revokeTool: (server: string, tool: string) => `Revogar ${server} ${tool}`,
} as const;

export const sessionTexts = {
  title: "Sessões guardadas",
  sub: "Os sites em que pediste para manter a sessão iniciada depois de assumires o controlo do browser. As cookies ficam cifradas no servidor e o modelo nunca as vê; expiram sozinhas.",
  loading: "A carregar…",
  empty: "Ainda não guardaste nenhuma sessão.",
  use: "Usar em tarefas novas",
  useName: (host: string) => `Usar a sessão de ${host} em tarefas novas`,
  remove: " Apagar",
  removeName: (host: string) => `Apagar a sessão de ${host}`,
  cancel: "Cancelar",
  confirm: "Apagar sessão",
  loadFailed: "Não foi possível carregar as sessões guardadas.",
  switchFailed: "Não foi possível alterar a sessão.",
  removeFailed: "Não foi possível apagar a sessão.",
} as const;
