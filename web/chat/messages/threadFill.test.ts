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

  it.each<[string, number, number, number]>([
    ["on target", 100, 40, 100],
    ["twice as slow halves", 100, 80, 50],
    ["much faster at most doubles", 100, 4, 200],
    ["never below the fewest", 20, 400, threadFillDefaults.minStep],
    ["never above the most", 300, 1, threadFillDefaults.maxStep],
    ["a step that took no time doubles", 60, 0, 120],
  ])("the next step: %s", (_name, size, tookMs, next) => {
    expect(nextStep(size, tookMs)).toBe(next);
  });
});
