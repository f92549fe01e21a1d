// Fixed texts of the tasks dialog.

export type TasksTab = "sessoes" | "agendadas";

export const tasksTabs: readonly { readonly id: TasksTab; readonly label: string }[] = [
  { id: "sessoes", label: "Sessões" },
  { id: "agendadas", label: "Agendadas" },
];

export type SessionFilter = "todas" | "a_decorrer" | "a_espera" | "concluidas";

/** The session filters, in their order on screen; the id is what the service receives as `filtro`. */
export const sessionFilters: readonly { readonly id: SessionFilter; readonly label: string }[] = [
  { id: "todas", label: "Todas" },
  { id: "a_decorrer", label: "A decorrer" },
  { id: "a_espera", label: "À espera de ti" },
  { id: "concluidas", label: "Concluídas" },
];

/** A session's state by its `estado`. */
export const sessionStateLabels: Readonly<Record<string, string>> = {
  queued: "Na fila",
  running: "A decorrer",
  approval: "Precisa da tua aprovação",
  a_espera: "À espera de ti",
  done: "Concluída",
  error: "Precisa de atenção",
  stopped: "Parada",
  interrupted: "Interrompida",
};

export const tasksTexts = {
  title: "Tarefas",
  close: "Fechar",
  filters: "Filtrar tarefas",
  loadFailed: "Não foi possível carregar as tarefas.",
  retry: "Tentar novamente",
  loading: " A carregar…",
  emptyAll: "Ainda não há tarefas. Muda a conversa para Work e descreve o que queres feito.",
  emptyFilter: "Nenhuma tarefa neste filtro.",
  more: "Mostrar mais",
  moreLoading: "A carregar…",
  log: "Registo",
  logOf: (titulo: string) => `Registo de ${titulo}`,
  runs: (count: string) => ` · ${count} execuções`,
} as const;
