import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { QuietQueue } from "./quietQueue";

describe("QuietQueue", () => {
  beforeEach(() => {
    // The task fallback, driven by fake timers; the clock moves only when a piece says it took time.
    vi.stubGlobal("requestIdleCallback", undefined);
    vi.useFakeTimers({ now: 10_000 });
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  const queue = () => new QuietQueue({ quietMs: 150, sliceMs: 4, now: () => Date.now() });
  const costing = (log: number[], index: number, ms: number) => () => {
    log.push(index);
    vi.setSystemTime(Date.now() + ms);
  };

  it("runs the pieces in order in slices of idle time, at least one a slice, and withdrawn ones never", () => {
    const log: number[] = [];
    const turns = queue();
    turns.add(costing(log, 0, 3));
    turns.add(costing(log, 1, 3));
    const withdraw = turns.add(costing(log, 2, 3));
    turns.add(costing(log, 3, 10));
    turns.add(costing(log, 4, 10));
    withdraw();
    expect(log).toEqual([]);
    vi.advanceTimersToNextTimer();
    // 3 ms, then 6 ms: over the 4 ms slice.
    expect(log).toEqual([0, 1]);
    vi.advanceTimersToNextTimer();
    expect(log).toEqual([0, 1, 3]);
    vi.advanceTimersToNextTimer();
    expect(log).toEqual([0, 1, 3, 4]);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("holds every piece while the thread scrolls, with one timer, until it has been still for the quiet time", () => {
    const log: number[] = [];
    const turns = queue();
    turns.add(costing(log, 0, 0));
    turns.scrolled();
    for (let i = 0; i < 10; i++) {
      vi.advanceTimersByTime(100);
      turns.scrolled();
      expect(vi.getTimerCount()).toBe(1);
    }
    turns.add(costing(log, 1, 0));
    vi.advanceTimersByTime(149);
    expect(log).toEqual([]);
    vi.advanceTimersByTime(1);
    vi.advanceTimersToNextTimer();
    expect(log).toEqual([0, 1]);
  });

  it("a scroll between two slices stops the next one", () => {
    const log: number[] = [];
    const turns = queue();
    [0, 1, 2].forEach((index) => turns.add(costing(log, index, 5)));
    vi.advanceTimersToNextTimer();
    expect(log).toEqual([0]);
    turns.scrolled();
    vi.advanceTimersByTime(100);
    expect(log).toEqual([0]);
    vi.advanceTimersByTime(200);
    expect(log).toEqual([0, 1, 2]);
  });

  it("flushes everything at once, pieces added meanwhile too, and waits while stopped", () => {
    const log: number[] = [];
    const turns = queue();
    turns.stop();
    turns.add(() => {
      log.push(0);
      turns.add(() => log.push(1));
    });
    vi.advanceTimersByTime(1000);
    expect(log).toEqual([]);
    turns.start();
    turns.flush();
    expect(log).toEqual([0, 1]);
    expect(turns.size).toBe(0);
  });
});
