// The task view's event stream loop: the session's events as they happen, falling back to reading the session.

import { abortableSleep } from "../live/runLiveConnection";

export const STREAM_PAUSE_MS = 2500;
export const STREAM_FALLBACK_AFTER = 3;

/** The wait before the next round: min(1 s × failures, 5 s) after failures, else 2.5 s. */
export function streamRoundDelay(failures: number): number {
  return failures > 0 ? Math.min(1000 * failures, 5000) : STREAM_PAUSE_MS;
}

export interface EventStreamSource {
  /** The live stream from `after`; absent when the client has none. */
  readonly events?: (after: number, signal: AbortSignal) => AsyncIterable<unknown>;
  /** The session with its events from `after`. */
  readonly session: (after: number) => Promise<{ readonly eventos?: unknown } | null>;
  /** Where the next read starts. */
  readonly lastSeq: () => number;
  /** One event, or the session's answer, to merge. */
  readonly onEvent: (event: unknown) => void;
  readonly onSession?: (answer: { readonly eventos?: unknown }) => void;
}

const REREAD_KINDS = new Set(["estado", "aprovacao", "pergunta", "captura", "mensagem", "controlo"]);

/** Whether an event asks the view to read its task again (soon, debounced). */
export function asksForReread(event: unknown): boolean {
  if (typeof event !== "object" || event === null) return false;
  const tipo = (event as { tipo?: unknown }).tipo;
  return typeof tipo === "string" && REREAD_KINDS.has(tipo);
}

/** Runs rounds until the signal aborts. */
export async function runEventStream(source: EventStreamSource, signal: AbortSignal): Promise<void> {
  const aborted = () => signal.aborted;
  let failures = 0;
  while (!aborted()) {
    try {
      if (source.events && failures < STREAM_FALLBACK_AFTER) {
        for await (const event of source.events(source.lastSeq(), signal)) {
          if (aborted()) return;
          source.onEvent(event);
        }
        failures = 0;
      } else {
        const answer = await source.session(source.lastSeq());
        if (aborted()) return;
        if (answer !== null) {
          source.onSession?.(answer);
          for (const event of Array.isArray(answer.eventos) ? (answer.eventos as unknown[]) : []) source.onEvent(event);
        }
      }
    } catch {
      if (aborted()) return;
      failures++;
    }
    await abortableSleep(streamRoundDelay(failures), signal);
  }
}
