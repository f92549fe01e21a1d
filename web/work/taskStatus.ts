import type { TaskStatus } from "./records";

/** The task is in progress: polling goes on and the view shows live controls. */
export const workingTaskStatuses: ReadonlySet<string> = new Set<TaskStatus>([
  "queued",
  "running",
  "approval",
  "question",
]);

/** An "estado" event outside this set makes the view re-read the task and marks the end of the work. */
export const activeWorkStatuses: ReadonlySet<string> = new Set<TaskStatus>([
  "queued",
  "running",
  "approval",
  "a_espera",
]);

export const taskStatusLabels: Readonly<Record<TaskStatus, string>> = {
  queued: "Na fila",
  running: "A trabalhar",
  approval: "À espera de ti",
  a_espera: "À espera de ti",
  question: "À espera de ti",
  done: "Concluída",
  stopped: "Parada",
  interrupted: "Interrompida",
  error: "Erro",
};

/** The status line's text; a status the client does not know is shown as its own text. */
export function taskStatusLabel(status: string): string {
  return Object.hasOwn(taskStatusLabels, status) ? taskStatusLabels[status as TaskStatus] : status;
}
