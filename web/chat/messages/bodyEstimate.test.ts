import { describe, expect, it } from "vitest";
import { bodyEstimate } from "./bodyEstimate";

describe("bodyEstimate", () => {
  it.each<[string, string, string]>([
    ["one short line", "Olá", "auto 27px"],
    ["a line wraps every 85 characters", "a".repeat(170) + "\n" + "b".repeat(171), "auto 135px"],
    ["blank lines count little", "a\n\n\nb", "auto 74px"],
    ["a code block: its frame and its lines", "```ts\nconst a = 1;\nconst b = 2;\n```", "auto 98px"],
    ["an empty text", "", "auto 10px"],
  ])("%s", (_name, text, expected) => {
    expect(bodyEstimate(text)).toBe(expected);
  });

  it("reads a 2 MB single line as one long paragraph", () => {
    expect(bodyEstimate("x".repeat(2_000_000))).toBe(`auto ${String(Math.ceil(2_000_000 / 85) * 27)}px`);
  });
});
