import { describe, expect, it } from "vitest";
import { firstShown, nextStep, threadFillDefaults } from "./threadFill";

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
    // However slow, 10,000 messages take at most 20 steps: each one costs a paint of the whole thread.
    ["a long thread in at most 20 steps, however slow", 100, 4000, 10_000, 500],
  ])("the next step: %s", (_name, size, tookMs, count, next) => {
    expect(nextStep(size, tookMs, count)).toBe(next);
  });
});
