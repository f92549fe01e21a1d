import { describe, expect, it } from "vitest";
import { mayTypeset } from "./typesetNeeds";

describe("mayTypeset", () => {
  it.each<[string, boolean]>([
    ["plain prose with *emphasis*, `code` and a [link](https://exemplo.pt)", false],
    ["", false],
    ["inline math $x^2$", true],
    ["a price of 3 $", true],
    ["display math\n\n$$\nx\n$$", true],
    ["\\(x\\) in brackets", true],
    ["\\[x\\]", true],
    ["```python\nx = 1\n```", true],
  ])("%j", (text, expected) => {
    expect(mayTypeset(text)).toBe(expected);
  });
});
