export type TaskNoticeKind = "concluida" | "parada" | "aprovacao" | "pergunta" | "controlo" | "espera";

export const taskNoticeTexts: Readonly<Record<TaskNoticeKind, string>> = {
  concluida: "A tua tarefa terminou.",
  parada: "A tarefa precisa da tua atenção.",
  aprovacao: "Uma ação precisa da tua aprovação.",
  pergunta: "O VornWork tem uma pergunta para ti.",
  controlo: "O agente precisa que assumas o browser.",
  espera: "A tarefa precisa da tua atenção.",
};

/** Set to "1" where the user turned the browser notices on. */
export const TASK_NOTICES_KEY = "vadivari.work.avisos-browser";

function noticesEnabled(): boolean {
  try {
    // eslint-disable-next-line @typescript-eslint/no-unnecessary-condition -- pages without storage have none
    return globalThis.localStorage?.getItem(TASK_NOTICES_KEY) === "1";
  } catch {
    return false;
  }
}

/** A desktop notification about a task, only while the page is hidden and when the user allowed them. */
export function notifyTask(kind: TaskNoticeKind, taskId: string): void {
  try {
    if (typeof document === "undefined" || document.visibilityState !== "hidden") return;
    if (typeof Notification === "undefined") return;
    if (!noticesEnabled() || Notification.permission !== "granted") return;
    const notice = new Notification("VornWork", { body: taskNoticeTexts[kind], tag: `vornwork-${taskId}` });
    notice.onclick = () => {
      try {
        window.focus();
        notice.close();
      } catch {
        // A notice that cannot focus the window is still a notice.
      }
    };
  } catch {
    // Notifications are a courtesy; no failure of theirs reaches the view.
  }
}
