import { workingTaskStatuses } from "./taskStatus";

const RECONNECT_DELAYS_MS = [1_000, 2_000, 5_000, 10_000, 30_000];

/** The wait after the given number of consecutive failures: 1 s, 2 s, 5 s, 10 s, then 30 s. */
export function reconnectDelay(failures: number): number {
  const index = Math.min(Math.max(Math.floor(failures) || 1, 1), RECONNECT_DELAYS_MS.length) - 1;
  return RECONNECT_DELAYS_MS[index] as number;
}

/** A wait of more than ten minutes is not shown as a countdown. */
export function isLongWait(seconds: number): boolean {
  return seconds > 600;
}

/** An interrupted task is looked at again at most this many times per polling run. */
export const MAX_INTERRUPTED_POLLS = 40;

export interface PollInput {
  /** The task's last known status (`estadoTarefa`, else `status`); undefined before the first read. */
  readonly status: string | undefined;
  readonly visible: boolean;
  readonly sessionKnown: boolean;
  /** The task is still its session's current task, or no session is known. */
  readonly current: boolean;
  /** Delays already given for an interrupted task in this run of the loop. */
  readonly interruptedPolls: number;
}

/** The wait before the next read of a task, or null when polling stops. */
export function pollDelay(input: PollInput): number | null {
  const { status, visible } = input;
  if (status === "interrupted") {
    if (!input.current || input.interruptedPolls >= MAX_INTERRUPTED_POLLS) return null;
    return visible ? 15_000 : 60_000;
  }
  if (status === undefined || status === "" || workingTaskStatuses.has(status)) {
    if (!visible) return 30_000;
    return input.sessionKnown ? 5_000 : 2_500;
  }
  return null;
}

/** What one run of the task view's polling loop remembers between reads. */
export interface PollRun {
  readonly failures: number;
  readonly interruptedPolls: number;
  /** The service answered that the task does not exist (404) or sent no valid task. */
  readonly gone: boolean;
}

export const newPollRun = (): PollRun => ({ failures: 0, interruptedPolls: 0, gone: false });

export type PollRead =
  | {
      readonly kind: "ok";
      readonly status: string | undefined;
      readonly sessionKnown: boolean;
      readonly current: boolean;
    }
  | { readonly kind: "failed" }
  | { readonly kind: "gone" };

export interface PollNext {
  readonly run: PollRun;
  /** Milliseconds to the next read, or null: the loop ends. */
  readonly delay: number | null;
  /** The service cannot be reached: show "Sem ligação — a tentar de novo". */
  readonly disconnected: boolean;
}

/** Applies one read's outcome to the run and tells when to read next. */
export function afterPollRead(run: PollRun, read: PollRead, visible: boolean): PollNext {
  if (read.kind === "gone") return { run: { ...run, gone: true }, delay: null, disconnected: false };
  if (read.kind === "failed") {
    const failures = run.failures + 1;
    return { run: { ...run, failures }, delay: reconnectDelay(failures), disconnected: true };
  }
  const delay = pollDelay({ ...read, visible, interruptedPolls: run.interruptedPolls });
  const interruptedPolls =
    read.status === "interrupted" && delay !== null ? run.interruptedPolls + 1 : run.interruptedPolls;
  return { run: { failures: 0, interruptedPolls, gone: false }, delay, disconnected: false };
}

/** Why the polling loop would start again. */
export type PollRestart = "visibilidade" | "tarefa" | "repetir";

/**
 * The run that a restart begins, or null when it must not read. A task that is gone is read again only when
 * the user asks for it or another task is shown, never because the page became visible.
 */
export function restartPolling(previous: PollRun | null, cause: PollRestart): PollRun | null {
  if (cause === "visibilidade" && previous?.gone === true) return null;
  return newPollRun();
}
