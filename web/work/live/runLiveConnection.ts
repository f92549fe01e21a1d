// The live view's connection loop: connect, read messages, back off and reconnect until told to end.

import { errorMessage, errorStatus } from "./liveErrors";
import { liveRetryDelay } from "./liveCadence";
import { liveTexts, type LiveConnection } from "./liveTexts";
import { readLiveMessage, type ReadLiveMessage } from "./readLiveMessage";

export type LiveConnect = (signal: AbortSignal) => AsyncIterable<unknown>;

export interface LiveConnectionEvents {
  readonly onConnection: (state: LiveConnection) => void;
  readonly onMessage: (message: ReadLiveMessage) => void;
  /** A text to show, or "" to clear it. */
  readonly onError: (text: string) => void;
}

/** Waits `ms`, or less when the signal aborts. */
export function abortableSleep(ms: number, signal: AbortSignal): Promise<void> {
  return new Promise((resolve) => {
    if (signal.aborted) {
      resolve();
      return;
    }
    const done = () => {
      clearTimeout(timer);
      signal.removeEventListener("abort", done);
      resolve();
    };
    const timer = setTimeout(done, ms);
    signal.addEventListener("abort", done);
  });
}

const ENDING = new Set([401, 403, 404, 409]);

/** Runs until "fim", an access refusal or the signal's abort. */
export async function runLiveConnection(
  connect: LiveConnect,
  signal: AbortSignal,
  events: LiveConnectionEvents,
): Promise<void> {
  // Read through a call: the signal changes while the loop awaits.
  const aborted = () => signal.aborted;
  let attempt = 0;
  let first = true;
  while (!aborted()) {
    events.onConnection(first ? "a-ligar" : "a-religar");
    first = false;
    try {
      for await (const raw of connect(signal)) {
        if (aborted()) return;
        const message = readLiveMessage(raw);
        if (message === null) continue;
        attempt = 0;
        events.onConnection("ligado");
        events.onError("");
        if (message.t === "fim") {
          events.onConnection("terminado");
          events.onMessage(message);
          return;
        }
        events.onMessage(message);
      }
    } catch (error) {
      if (aborted()) return;
      const status = errorStatus(error);
      if (status !== undefined && ENDING.has(status)) {
        events.onConnection("terminado");
        if (status !== 409) events.onError(errorMessage(error, liveTexts.noAccess));
        return;
      }
      if (status === 503) {
        events.onConnection("indisponivel");
      } else {
        events.onConnection("a-religar");
        if (status === 429) events.onError(errorMessage(error, liveTexts.tooMany));
      }
    }
    if (aborted()) return;
    attempt++;
    await abortableSleep(liveRetryDelay(attempt), signal);
  }
}
