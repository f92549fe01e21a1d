import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FillSteps, firstShown, nextStep, threadFillDefaults } from "./threadFill";

describe("threadFill", () => {
  it.each<[number, number]>([
    [0, 0],
    [150, 0],
    [151, 91],
    [10_000, 9_940],
  ])("a thread of %i messages shows from %i in its first frame", (count, from) => {
    expect(firstShown(count)).toBe(from);
  });

  it.each<[string, number, number, number, number]>([
    ["on target", 100, 40, 1000, 100],
    ["twice as slow halves", 100, 80, 1000, 50],
    ["much faster at most doubles", 100, 4, 1000, 200],
    ["never below the fewest", 20, 400, 160, threadFillDefaults.minStep],
    ["never above the most", 300, 1, 1000, threadFillDefaults.maxStep],
    ["a step that took no time doubles", 60, 0, 1000, 120],
    // However slow, 10,000 messages take at most 150 steps: each one costs a walk over the blocks shown.
    ["a long thread in at most 150 steps, however slow", 50, 4000, 10_000, 67],
  ])("the next step: %s", (_name, size, tookMs, count, next) => {
    expect(nextStep(size, tookMs, count)).toBe(next);
  });
});

describe("FillSteps", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["performance"] });
    vi.advanceTimersByTime(1000);
  });
  afterEach(() => vi.useRealTimers());

  it("sizes a step from the time since the last one began, and not across a stop", () => {
    const steps = new FillSteps(60);
    expect(steps.begin(1_000)).toBe(60);
    vi.advanceTimersByTime(160);
    // Four times what a step should cost: a quarter of it.
    expect(steps.begin(1_000)).toBe(15);
    vi.advanceTimersByTime(20);
    expect(steps.begin(1_000)).toBe(30);
    vi.advanceTimersByTime(160);
    // Never below the fewest of a long thread.
    expect(steps.begin(10_000)).toBe(67);
    steps.stop();
    vi.advanceTimersByTime(5_000);
    // The wait before it says nothing of what the last step cost: it takes the same size again.
    expect(steps.begin(10_000)).toBe(67);
  });
});
