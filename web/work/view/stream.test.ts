import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { debouncedReread } from "./debouncedReread";
import { asksForReread, runEventStream, streamRoundDelay, type EventStreamSource } from "./runEventStream";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("debouncedReread", () => {
  it("reads once, 700 ms after the first request of a burst, and not after a cancel", () => {
    const read = vi.fn();
    const reread = debouncedReread(read);
    reread.request();
    vi.advanceTimersByTime(400);
    reread.request();
    vi.advanceTimersByTime(299);
    expect(read).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(read).toHaveBeenCalledTimes(1);
    reread.request();
    reread.cancel();
    vi.advanceTimersByTime(1000);
    expect(read).toHaveBeenCalledTimes(1);
  });
});

describe("event stream", () => {
  it.each<[number, number]>([
    [0, 2500],
    [1, 1000],
    [3, 3000],
    [7, 5000],
  ])("after %s failures waits %s ms", (failures, ms) => {
    expect(streamRoundDelay(failures)).toBe(ms);
  });

  it.each<[unknown, boolean]>([
    [{ tipo: "estado" }, true],
    [{ tipo: "captura" }, true],
    [{ tipo: "passo" }, false],
    [null, false],
  ])("%j asks for a re-read: %s", (event, expected) => {
    expect(asksForReread(event)).toBe(expected);
  });

  it("reconnects 2.5 s after a normal end, backs off after failures and reads the session after three", async () => {
    const starts: number[] = [];
    const sessionReads: number[] = [];
    let round = 0;
    const received: unknown[] = [];
    const source: EventStreamSource = {
      events: (after) => {
        starts.push(Date.now());
        round++;
        if (round === 1) {
          return (async function* () {
            yield { seq: after + 1, tipo: "passo" };
          })();
        }
        return {
          [Symbol.asyncIterator]: () => ({ next: () => Promise.reject(new Error("cortado")) }),
        };
      },
      session: async () => {
        sessionReads.push(Date.now());
        return { eventos: [{ seq: 9, tipo: "estado" }] };
      },
      lastSeq: () => 4,
      onEvent: (event) => received.push(event),
    };
    const abort = new AbortController();
    const start = Date.now();
    const run = runEventStream(source, abort.signal);
    await vi.advanceTimersByTimeAsync(2500 + 1000 + 2000 + 3000 + 3000);
    abort.abort();
    await run;
    expect(starts.map((at) => at - start)).toEqual([0, 2500, 3500, 5500]);
    expect(sessionReads.map((at) => at - start)).toEqual([8500, 11500]);
    expect(received[0]).toEqual({ seq: 5, tipo: "passo" });
    expect(received.slice(1)).toEqual([
      { seq: 9, tipo: "estado" },
      { seq: 9, tipo: "estado" },
    ]);
  });

  it("reads the session when the client has no stream, and stops at once when aborted", async () => {
    const session = vi.fn(async () => null);
    const abort = new AbortController();
    const run = runEventStream({ session, lastSeq: () => 0, onEvent: vi.fn() }, abort.signal);
    await vi.advanceTimersByTimeAsync(2500);
    expect(session).toHaveBeenCalledTimes(2);
    abort.abort();
    await run;
    await vi.advanceTimersByTimeAsync(10000);
    expect(session).toHaveBeenCalledTimes(2);
  });
});
