// What some of the task view's sections say or offer, worked out from the task, its view and its display, so that
// the components that draw them only draw.

import type { WorkFilesApi } from "../files/workFilesApi";
import { formatDuration, pageHost } from "../format";
import type { ThumbState } from "../live/liveTexts";
import type { WorkTask } from "../records";
import type { TimeSpan } from "./deriveTaskDisplay";
import type { TaskView } from "./deriveTaskView";
import type { TaskViewApi } from "./taskViewApi";
import { viewTexts } from "./viewTexts";

/** How many step lines the running task shows until the user asks for all of them. */
export const SHOWN_LINES = 3;

/** The state the browser thumbnail shows: finished, the user at the controls, the agent asking, or live. */
export function thumbState(view: Pick<TaskView, "working" | "userControls" | "takeoverAsked">): ThumbState {
  if (!view.working) return "terminada";
  if (view.userControls) return "tu";
  return view.takeoverAsked ? "precisa" : "ao-vivo";
}

/** The meta line's items: the sites whose saved sign-in the task uses, and its connectors. */
export function metaItems(task: Pick<WorkTask, "sessoesGuardadas" | "conectores">): string[] {
  const items: string[] = [];
  const savedHosts = [...new Set(task.sessoesGuardadas.map((entry) => pageHost(entry) || entry))];
  if (savedHosts.length > 0) items.push(viewTexts.savedSessions + savedHosts.join(", "));
  if (task.conectores.length > 0) items.push(viewTexts.connectors + task.conectores.map((c) => c.nome).join(", "));
  return items;
}

/** The label of the button that shows all steps, fewer, or the details. */
export function moreLabel(showAll: boolean, lineCount: number): string {
  if (showAll) return viewTexts.showLess;
  return lineCount > SHOWN_LINES ? viewTexts.showAll(lineCount) : viewTexts.showDetails;
}

/** The activity section's summary: how long the task worked and its steps, once it worked a second or more. */
export function activitySummary(span: TimeSpan | null, stepCount: number): string {
  if (!span || span.fim - span.inicio < 1000) return viewTexts.activity;
  return [viewTexts.worked + formatDuration(span.fim - span.inicio), stepCount > 0 ? viewTexts.steps(stepCount) : ""]
    .filter((part) => part !== "")
    .join(" · ");
}

/** The collapsed note's summary, or the empty text when no note applies. */
export function noteSummary(task: Pick<WorkTask, "resultLabel" | "processor">, working: boolean): string {
  if (task.resultLabel) return viewTexts.pagesNote;
  if (task.processor) return viewTexts.processedBy + task.processor.model;
  return working ? viewTexts.cloudNote : "";
}

/** The file calls of the client when it has them all and the session is known; else null (no file list). */
export function taskFileApi(work: TaskViewApi["work"], sessionId: string | null): WorkFilesApi | null {
  if (!work?.files || !work.fileBlob || sessionId === null) return null;
  return { files: work.files, fileBlob: work.fileBlob, saveToLibrary: work.saveToLibrary };
}
