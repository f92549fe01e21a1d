/** The dialog's own sentences: its frame, the account load, the save bar and the status line. */
export const settingsTexts = {
  dialogName: "Definições",
  close: "Fechar definições",
  back: "Voltar às definições",
  searchPlaceholder: "Procurar definições",
  searchName: "Procurar nas definições",
  navName: "Secções das definições",
  noResults: "Sem resultados. Experimenta “tema”, “conta” ou “dados”.",
  productName: "VadiVari ",
  loadFailed: "Não foi possível carregar.",
  loading: "A carregar as preferências da conta…",
  loadError: "Não foi possível carregar as preferências da conta.",
  retry: "Tentar novamente",
  saveRefused: "Não foi possível guardar. As tuas alterações continuam aqui.",
  saveFailed: "Não foi possível guardar. Tenta novamente.",
  saved: "Alterações guardadas na tua conta.",
  unsaved: "Alterações por guardar",
  discard: "Descartar",
  save: "Guardar",
  saving: "A guardar…",
  notYetHere: "Esta secção ainda não está disponível nesta versão da aplicação.",
} as const;

/** The line under each section's title. */
export const sectionHeadings: Readonly<Record<string, string>> = {
  general: "Quem és, para a Vorn te ajudar melhor.",
  personalization: "Como a Vorn te responde. Acompanha a tua conta em todos os dispositivos.",
  appearance: "Faz deste espaço o teu espaço.",
  notifications: "Quando te avisamos, e onde.",
  mcp: "Liga os teus serviços à Vorn — ela passa a poder usá-los nas conversas.",
  vornwork: "Como o agente pede autorização, e o que fica guardado entre tarefas.",
  account: "O teu email e as formas de entrar.",
  seguranca: "O segundo passo e tudo o que tem acesso à tua conta. Gere-se no site.",
  usage: "O que gastaste este mês, em tokens e em custo.",
  data: "Leva-os contigo, arruma-os ou apaga-os.",
  about: "Estamos aqui se precisares.",
  app: "O VadiVari para Mac e Windows.",
};
