import { describe, expect, it } from "vitest";
import { afterPollRead, isLongWait, newPollRun, pollDelay, reconnectDelay, restartPolling } from "./cadence";
import type { PollInput, PollRead, PollRun } from "./cadence";

describe("reconnectDelay", () => {
  it.each<[number, number]>([
    [-2, 1_000],
    [0, 1_000],
    [1, 1_000],
    [2, 2_000],
    [3, 5_000],
    [4, 10_000],
    [5, 30_000],
    [6, 30_000],
    [1_000, 30_000],
    [Number.NaN, 1_000],
  ])("after %d failures waits %d ms", (failures, ms) => {
    expect(reconnectDelay(failures)).toBe(ms);
  });
});

describe("isLongWait", () => {
  it.each<[number, boolean]>([
    [600, false],
    [601, true],
    [0, false],
  ])("%d s: %s", (seconds, long) => {
    expect(isLongWait(seconds)).toBe(long);
  });
});

describe("pollDelay", () => {
  const base: PollInput = { status: "running", visible: true, sessionKnown: true, current: true, interruptedPolls: 0 };
  it.each<[Partial<PollInput>, number | null]>([
    [{}, 5_000],
    [{ sessionKnown: false }, 2_500],
    [{ visible: false }, 30_000],
    [{ status: undefined }, 5_000],
    [{ status: undefined, sessionKnown: false, visible: false }, 30_000],
    [{ status: "queued" }, 5_000],
    [{ status: "approval" }, 5_000],
    [{ status: "question", sessionKnown: false }, 2_500],
    [{ status: "done" }, null],
    [{ status: "error" }, null],
    [{ status: "stopped" }, null],
    [{ status: "a_espera" }, null],
    [{ status: "novo-estado" }, null],
    [{ status: "interrupted" }, 15_000],
    [{ status: "interrupted", visible: false }, 60_000],
    [{ status: "interrupted", interruptedPolls: 39 }, 15_000],
    [{ status: "interrupted", interruptedPolls: 40 }, null],
    [{ status: "interrupted", current: false }, null],
  ])("%j", (change, delay) => {
    expect(pollDelay({ ...base, ...change })).toBe(delay);
  });
});

describe("afterPollRead", () => {
  const ok = (status: string): PollRead => ({ kind: "ok", status, sessionKnown: true, current: true });

  it("backs off over five failures, then resets on a success", () => {
    let run: PollRun = newPollRun();
    const waits: number[] = [];
    for (let i = 0; i < 5; i++) {
      const next = afterPollRead(run, { kind: "failed" }, true);
      expect(next.disconnected).toBe(true);
      waits.push(next.delay as number);
      run = next.run;
    }
    expect(waits).toEqual([1_000, 2_000, 5_000, 10_000, 30_000]);
    const back = afterPollRead(run, ok("running"), true);
    expect(back).toEqual({ run: newPollRun(), delay: 5_000, disconnected: false });
  });

  it("stops an interrupted task after forty delays in one run", () => {
    let run = newPollRun();
    let delays = 0;
    for (;;) {
      const next = afterPollRead(run, ok("interrupted"), true);
      if (next.delay === null) break;
      delays++;
      run = next.run;
    }
    expect(delays).toBe(40);
    expect(afterPollRead(restartPolling(run, "visibilidade") as PollRun, ok("interrupted"), false).delay).toBe(60_000);
  });

  it("ends the loop when the task is gone", () => {
    expect(afterPollRead(newPollRun(), { kind: "gone" }, true)).toEqual({
      run: { failures: 0, interruptedPolls: 0, gone: true },
      delay: null,
      disconnected: false,
    });
  });
});

describe("restartPolling", () => {
  const gone = afterPollRead(newPollRun(), { kind: "gone" }, true).run;
  it.each<[PollRun | null, "visibilidade" | "tarefa" | "repetir", boolean]>([
    // A task that answered 404 is not read again because the page became visible.
    [gone, "visibilidade", false],
    [gone, "repetir", true],
    [gone, "tarefa", true],
    [newPollRun(), "visibilidade", true],
    [null, "visibilidade", true],
  ])("after %j on %s reads again: %s", (previous, cause, reads) => {
    expect(restartPolling(previous, cause)).toEqual(reads ? newPollRun() : null);
  });
});
