// Texts of the code screen, its transcript, review pane and diff view.

export const interruptedAgentText = "A execução foi interrompida quando a app fechou.";

export const folderDeniedText =
  "O Vorn Code não tem acesso a esta pasta. Para proteger o teu computador, só trabalha em pastas que escolheste no seletor — escolhe-a de novo para continuar.";
export const folderBusyText =
  "Outra sessão está a trabalhar nesta pasta. O teu rascunho fica guardado; envia-o quando terminar.";
export const taskFailedText = "A tarefa falhou.";
export const pickFailedText = "Não foi possível abrir a pasta. Tenta novamente na aplicação desktop.";
export const undoFailedText = (caminho: string, message: string) => `Não deu para desfazer ${caminho}: ${message}`;
export const unreadableSessionText =
  "Não foi possível ler a sessão guardada deste projeto. Ficou como estava; as novas tarefas começam uma conversa nova.";

export const noChangesText = "sem alterações";
export const diffTooLargeText = "Mudança grande demais para alinhar linha a linha — mostra-se o bloco inteiro.";
export const showAllLinesText = (n: number) => `Ver as ${n} linhas`;
export const showLessText = "Mostrar menos";

export const homeTitle = (firstName: string) =>
  firstName !== "" ? `O que vamos construir, ${firstName}?` : "O que vamos construir?";
export const homeDescription = (folder: string | null) =>
  folder !== null ? `Vamos trabalhar em ${folder}.` : "Escolhe um projeto e descreve a tua próxima ideia.";

export const starters = [
  {
    id: "conhecer",
    label: "Conhecer o projeto",
    text: "Analisa a estrutura deste projeto e explica os pontos principais.",
  },
  {
    id: "problema",
    label: "Encontrar um problema",
    text: "Analisa este projeto e identifica os problemas mais importantes. Apresenta um plano antes de editar.",
  },
  {
    id: "rever",
    label: "Rever e testar",
    text: "Revê as alterações do projeto, identifica riscos e corre os testes adequados.",
  },
] as const;

export const subAgentChoices = [
  { value: "0", label: "Sem subagentes" },
  { value: "1", label: "1 agente de cada vez" },
  { value: "2", label: "Até 2 em paralelo" },
  { value: "4", label: "Até 4 em paralelo" },
] as const;

export const approvalHeads = {
  bash: "Executar comando?",
  fetch: "Ir buscar este URL?",
  edit: "Aplicar alteração?",
  write: "Aplicar alteração?",
} as const;

export const stepCountText = (n: number) => (n === 1 ? `${n} passo` : `${n} passos`);
export const failedCountText = (k: number) => (k === 1 ? `${k} falhou` : `${k} falharam`);
export const reviewToggleText = (pending: boolean, changes: number) =>
  `${pending ? "Aprovação" : "Rever"}${changes > 0 ? ` · ${changes}` : ""}`;
export const changesHeading = (n: number) => `Alterações desta conversa · ${n}`;
export const removeRecentLabel = (name: string) => `Remover ${name} dos recentes`;
export const agentCardLabel = (title: string) => `Agente: ${title}`;
export const stopAgentLabel = (title: string) => `Parar agente ${title}`;
export const agentTokensText = (n: number) => `${n.toLocaleString("pt-PT")} tokens`;
export const mirrorAgentText = (title: string, state: "concluído" | "parado" | "falhou") =>
  `Agente · ${title}: ${state}`;
/** How a sub-agent ended, in the mirror's event. */
export const agentEndLabels = { completed: "concluído", cancelled: "parado", failed: "falhou" } as const;
/** The mirror's event for a plan the agent set. */
export const mirrorPlanText = "Plano";
export const mirrorErrorText = (message: string) => `erro: ${message}`;

export const presenceTexts = {
  online: "● Controlo remoto ligado",
  error: "Controlo remoto indisponível. A tentar ligar novamente…",
  connecting: "A ligar o controlo remoto…",
  hint: "Mantém a app aberta para criar sessões pelo telemóvel.",
} as const;

/** The shell here runs commands through bash; the note points to it. */
export const setupLink = { label: "bash", href: "https://www.gnu.org/software/bash/" } as const;
