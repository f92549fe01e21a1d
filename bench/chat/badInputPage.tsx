// Page of the bad-input benchmark: the long-thread page (`window.threadBench`, opened and streamed into by the
// driver) and `window.badInputBench`, which watches the frames around those steps and reads event streams through
// the chat's own reader. Every figure is taken in the page: the longest frame while the step runs and until the page
// has been quiet for a while (formulas and code are typeset in idle time after the thread is shown).

import "./threadScrollPage";
import { readSseEvents } from "../../web/foundation";

type Watched<T> = { answer: T; longestFrameMs: number; frames: number };
type SseKind = "bytes" | "unbroken";
type SseFigures = { events: number; chars: number; error: string | null; longestFrameMs: number };

declare global {
  interface Window {
    badInputBench: {
      watch<T>(step: () => Promise<T>, quietMs: number): Promise<Watched<T>>;
      sse(kind: SseKind, floor: boolean): Promise<SseFigures>;
    };
  }
}

const nextFrame = () => new Promise<number>((resolve) => requestAnimationFrame(resolve));

/** Frame gaps while `step` runs and afterwards until no frame has taken 50 ms or more for `quietMs`. */
async function watch<T>(step: () => Promise<T>, quietMs: number): Promise<Watched<T>> {
  let longest = 0;
  let frames = 0;
  let last = await nextFrame();
  // When the last frame of 50 ms or more ended.
  const busy = { at: last };
  let running = true;
  const loop = (now: number) => {
    const gap = now - last;
    if (gap >= 50) busy.at = now;
    longest = Math.max(longest, gap);
    frames++;
    last = now;
    if (running) requestAnimationFrame(loop);
  };
  requestAnimationFrame(loop);
  const answer = await step();
  busy.at = performance.now();
  while (performance.now() - busy.at < quietMs) await nextFrame();
  running = false;
  return { answer, longestFrameMs: longest, frames };
}

/** One reply event: a 256 KiB JSON delta with accents and a pair outside the BMP, in pieces of one byte. */
function oneEventInBytes(): ReadableStream<Uint8Array> {
  const payload = JSON.stringify({ type: "delta", text: "ação 😀 ".repeat(32 * 1024) });
  const bytes = new TextEncoder().encode(`data: ${payload}\n\n`);
  let at = 0;
  return new ReadableStream({
    pull(controller) {
      // Many bytes per pull, each its own chunk, so that the reader sees one byte at a time.
      for (let i = 0; i < 4096 && at < bytes.length; i++) controller.enqueue(bytes.subarray(at, ++at));
      if (at >= bytes.length) controller.close();
    },
  });
}

/** 64 MiB of one data line that never ends, in 64 KiB reads; then the end of the body. */
function unbrokenLine(): ReadableStream<Uint8Array> {
  const read = new TextEncoder().encode("x".repeat(64 * 1024));
  let reads = 0;
  return new ReadableStream({
    start(controller) {
      controller.enqueue(new TextEncoder().encode("data: "));
    },
    pull(controller) {
      if (reads++ < 1024) controller.enqueue(read);
      else controller.close();
    },
  });
}

/** The floor: the same body read and decoded, nothing parsed; answers the characters decoded. */
async function decodeOnly(body: ReadableStream<Uint8Array>): Promise<number> {
  const reader = body.getReader();
  const decoder = new TextDecoder("utf-8");
  let chars = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) return chars + decoder.decode().length;
    chars += decoder.decode(value, { stream: true }).length;
  }
}

window.badInputBench = {
  watch,
  async sse(kind, floor) {
    let events = 0;
    let chars = 0;
    let error: string | null = null;
    const watched = await watch(async () => {
      const body = kind === "bytes" ? oneEventInBytes() : unbrokenLine();
      try {
        if (floor) chars = await decodeOnly(body);
        else {
          for await (const event of readSseEvents(body)) {
            events++;
            chars += event.data.length;
          }
        }
      } catch (failure) {
        error = failure instanceof Error ? failure.message : String(failure);
      }
    }, 200);
    return { events, chars, error, longestFrameMs: watched.longestFrameMs };
  },
};
