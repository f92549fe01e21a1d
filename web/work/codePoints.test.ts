import { describe, expect, it } from "vitest";
import { cutCodePoints } from "./codePoints";

describe("cutCodePoints", () => {
  it.each<[string, number, string]>([
    ["abcdef", 3, "abc"],
    ["ab", 3, "ab"],
    ["👍👍👍", 2, "👍👍"],
    ["a👍b", 2, "a👍"],
    ["abc", 0, ""],
  ])("%j to %d", (text, max, cut) => {
    expect(cutCodePoints(text, max)).toBe(cut);
  });
});
