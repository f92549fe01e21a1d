// Fixed texts of the scheduled tasks: the form, the proposal card, the list, its runs and their files.

import type { ScheduleRunResult, ScheduleState } from "../records";

export const scheduleStateLabels: Readonly<Record<ScheduleState, string>> = {
  ativo: "Ativa",
  pausado: "Pausada",
  erro: "Pausada por erros",
  pendente: "Por confirmar",
};

export const runResultLabels: Readonly<Record<ScheduleRunResult, string>> = {
  pendente: "A preparar",
  na_fila: "Na fila",
  a_decorrer: "A decorrer",
  concluida: "Concluída",
  a_espera: "Precisa de ti",
  erro: "Falhou",
  parada: "Parada",
  interrompida: "Interrompida",
  ignorada: "Ignorada",
};

export const formTexts = {
  newTitle: "Nova tarefa agendada",
  editTitle: "Editar tarefa agendada",
  title: "Título",
  titlePlaceholder: "Ex.: Resumo das issues da manhã",
  goal: "O que o agente deve fazer",
  goalPlaceholder: "Ex.: Resume as issues novas do repositório e diz-me as urgentes.",
  when: "Quando",
  presets: "Atalhos",
  custom: "Personalizado (cron)",
  cron: "Expressão cron (minuto hora dia mês dia-da-semana)",
  zone: "Fuso horário",
  nextRuns: "Próximas execuções: ",
  approval: "Aprovação das ações",
  auto: "Automático (recomendado)",
  autoHint: " — o revisor aprova o que é de rotina; apagar e pagar pedem-te sempre.",
  manual: "Manual",
  manualHint: " — a execução pausa em cada ação e avisa-te para aprovares.",
  sites: "Sites autorizados (opcional, um por linha)",
  sitesPlaceholder: "https://exemplo.pt",
  session: "Sessão",
  sessionNew: "Nova sessão por execução",
  sessionKeep: "Continuar a mesma sessão",
  model: "Modelo",
  modelTiska: "Vorn Tiska",
  modelOrvan: "Vorn Orvan (mais barato)",
  notices: "Avisos no telemóvel",
  noticeEnd: "Quando uma execução termina",
  noticeNeedsMe: "Quando precisa de mim (aprovação ou pergunta)",
  cancel: "Cancelar",
  saving: "A guardar…",
  saveEdit: "Guardar alterações",
  create: "Criar tarefa agendada",
  invalid: "Expressão inválida.",
  saveFailed: "Não foi possível guardar.",
  lisbon: "Lisboa (Europe/Lisbon)",
} as const;

export const proposalTexts = {
  group: "Tarefa agendada proposta",
  lead: "O agente propôs repetir esta tarefa: ",
  discard: "Descartar",
  confirm: "Confirmar agendamento",
  confirmed: "Agendada. Encontras e editas em Tarefas › Agendadas.",
  discarded: "Proposta descartada.",
} as const;

export const listTexts = {
  unavailable: "Este servidor ainda não tem tarefas agendadas.",
  loadFailed: "Não foi possível carregar as tarefas agendadas.",
  loading: " A carregar…",
  empty: "Ainda não há tarefas agendadas. Cria uma aqui, ou numa tarefa terminada escolhe «Repetir esta tarefa…».",
  newSchedule: "Nova tarefa agendada",
  pause: "Pausar",
  resume: "Retomar",
  confirm: "Confirmar",
  runNow: "Executar agora",
  edit: "Editar",
  runs: "Execuções",
  next: "Próxima: ",
  proposed: "Proposta pelo agente — confirma para começar.",
  noNext: "Sem próxima execução",
  last: " · Última: ",
  saved: "Alterações guardadas.",
  failed: "Não foi possível concluir.",
} as const;

export const listLabels = {
  remove: (titulo: string) => `Apagar ${titulo}`,
  confirmRemove: (titulo: string) => `Apagar «${titulo}»? As conversas das execuções ficam.`,
  queued: (titulo: string) => `«${titulo}» está na fila. Avisamos-te quando terminar.`,
  created: (titulo: string, descricao: string) => `«${titulo}» agendada: ${descricao.toLowerCase()}.`,
  actions: (titulo: string) => `Ações de ${titulo}`,
} as const;

export const runsTexts = {
  loadFailed: "Não foi possível ler as execuções.",
  loading: " A carregar…",
  none: "Ainda não correu.",
  list: "Execuções",
  manual: " · manual",
  open: "Abrir",
  oneFile: "1 ficheiro pronto",
} as const;

export const runsLabels = {
  files: (n: number) => (n === 1 ? runsTexts.oneFile : `${n} ficheiros prontos`),
  download: (nome: string) => `Descarregar ${nome}`,
  downloadFailed: (nome: string) => `Não foi possível descarregar ${nome}.`,
} as const;

export const repeatTexts = {
  open: "Repetir esta tarefa…",
  saved: (descricao: string) => `Agendada: ${descricao.toLowerCase()}. Vês e editas em Tarefas › Agendadas.`,
} as const;

export const formLabels = {
  /** The service's minimum gap, in minutes, that the chosen runs come closer than. */
  frequent: (minutos: string) =>
    `As execuções ficam mais próximas do que o servidor permite: tem de haver pelo menos ${minutos} min entre elas.`,
} as const;
