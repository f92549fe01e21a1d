// What the task view shows, derived from the task, its session, its events and the live state.

import type { LiveState, PendingApproval, WorkEvent, WorkQuestion, WorkTask, WorkTaskSession } from "../records";
import { pageHost } from "../format";
import { lastFinalAgentText, terminalFromEvents, type TerminalState } from "../taskHelpers";
import { workingTaskStatuses } from "../taskStatus";

export type Attention = "controlo" | "aprovacao" | "pergunta" | "espera";

export interface TaskViewInput {
  readonly task: WorkTask;
  readonly session: WorkTaskSession | null;
  readonly events: readonly WorkEvent[];
  readonly liveState: LiveState | null;
  readonly now: number;
}

export interface Takeover {
  readonly motivo: string;
  readonly site: string;
}

export interface TaskView {
  readonly terminal: TerminalState | null;
  readonly recordStatus: string;
  readonly eventsEnded: boolean;
  readonly effectiveStatus: string;
  readonly working: boolean;
  readonly isCurrent: boolean;
  readonly displayState: string;
  readonly approvalOpen: boolean;
  readonly userControls: boolean;
  readonly takeover: Takeover | null;
  readonly takeoverAsked: boolean;
  readonly openQuestionId: string | null;
  readonly openQuestion: WorkQuestion | null;
  readonly attention: Attention | null;
  readonly noticeState: string | null;
  readonly shownApproval: PendingApproval | null;
  readonly deadlinePaused: boolean;
  readonly secondsLeft: number | null;
  readonly followUpsAllowed: boolean;
  readonly waitingForUser: boolean;
  readonly resultText: string;
}

function newest(events: readonly WorkEvent[], tipo: string): WorkEvent | undefined {
  for (let i = events.length - 1; i >= 0; i--) if (events[i]?.tipo === tipo) return events[i];
  return undefined;
}

function secondsUntil(expiresAt: string | undefined, paused: boolean, now: number): number | null {
  if (expiresAt === undefined) return null;
  if (paused) return 1;
  const at = Date.parse(expiresAt);
  // An unreadable deadline counts as none rather than as expired.
  if (Number.isNaN(at)) return null;
  return Math.max(0, Math.round((at - now) / 1000));
}

export function deriveTaskView({ task, session, events, liveState, now }: TaskViewInput): TaskView {
  const terminal = terminalFromEvents(events, session, task.id);
  const recordStatus = task.estadoTarefa || task.status || "queued";
  const eventsEnded = terminal !== null && workingTaskStatuses.has(recordStatus);
  const effectiveStatus = eventsEnded ? terminal.estado : recordStatus;
  const working = workingTaskStatuses.has(effectiveStatus);
  const isCurrent = session === null || session.tarefa === task.id;
  let displayState = effectiveStatus;
  if (eventsEnded) displayState = terminal.estado;
  else if (isCurrent && task.estado) displayState = task.estado;
  else if (task.pausa) displayState = "a_espera";
  const approvalOpen = working && task.pending !== null && task.status === "approval" && effectiveStatus !== "question";
  const control = newest(events, "controlo");
  const userControls =
    working && (liveState !== null ? liveState.controlador === "utilizador" : control?.estado === "ativo");
  let takeover: Takeover | null = null;
  if (working) {
    if (task.controlo) takeover = { motivo: task.controlo.motivo, site: task.controlo.site };
    else if (liveState?.pedido) {
      takeover = { motivo: liveState.pedido.motivo ?? "", site: liveState.pagina ? pageHost(liveState.pagina) : "" };
    } else if (control?.estado === "pedido") takeover = { motivo: control.motivo ?? "", site: control.site ?? "" };
  }
  const takeoverAsked = takeover !== null && !userControls;
  const openQuestionId = task.question?.id ?? (session?.estado === "a_espera" ? (session.pergunta?.id ?? null) : null);
  const openQuestion =
    task.question ?? (isCurrent && displayState === "a_espera" && session?.pergunta ? session.pergunta : null);
  let attention: Attention | null = null;
  if (isCurrent) {
    if (working) {
      if (takeoverAsked) attention = "controlo";
      else if (approvalOpen) attention = "aprovacao";
      else if (openQuestion) attention = "pergunta";
      else if (displayState === "approval" || displayState === "a_espera") attention = "espera";
    } else if (displayState === "a_espera") {
      attention = openQuestion ? "pergunta" : "espera";
    }
  }
  let noticeState: string | null = null;
  if (isCurrent) {
    if (attention) noticeState = `espera:${attention}`;
    else if (working) noticeState = "trabalha";
    else if (displayState === "done") noticeState = "concluida";
    else if (displayState === "error") noticeState = "parada";
    else noticeState = "outra";
  }
  const shownApproval = approvalOpen ? task.pending : null;
  const deadlinePaused = (shownApproval?.pausada ?? false) || userControls;
  const secondsLeft = shownApproval ? secondsUntil(shownApproval.expiresAt, deadlinePaused, now) : null;
  const followUpsAllowed = !working && isCurrent && task.sessionId !== null && displayState !== "a_espera";
  const waitingForUser =
    working && (displayState === "approval" || displayState === "a_espera" || shownApproval !== null || takeoverAsked);
  const resultText = task.result || (eventsEnded ? lastFinalAgentText(events) : "");
  return {
    terminal,
    recordStatus,
    eventsEnded,
    effectiveStatus,
    working,
    isCurrent,
    displayState,
    approvalOpen,
    userControls,
    takeover,
    takeoverAsked,
    openQuestionId,
    openQuestion,
    attention,
    noticeState,
    shownApproval,
    deadlinePaused,
    secondsLeft,
    followUpsAllowed,
    waitingForUser,
    resultText,
  };
}
