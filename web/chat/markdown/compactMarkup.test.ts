import { describe, expect, it } from "vitest";
import { compactMarkup } from "./compactMarkup";

const parsed = (markup: string) => {
  const element = document.createElement("div");
  element.innerHTML = markup;
  return element;
};

describe("compactMarkup", () => {
  it.each([
    ["ASCII stays", '<span class="a">x = 1</span>', '<span class="a">x = 1</span>'],
    ["Latin-1 stays", "<span>ação é</span>", "<span>ação é</span>"],
    ["a zero-width space", '<span class="strut">\u200b</span>', '<span class="strut">&#x200b;</span>'],
    [
      "in an attribute",
      '<span style="margin:−1em" aria-label="∫">∫</span>',
      '<span style="margin:&#x2212;1em" aria-label="&#x222b;">&#x222b;</span>',
    ],
    ["a character outside the basic plane", "<b>😀</b>", "<b>&#x1f600;</b>"],
    ["a lone surrogate stays", "a\ud800b", "a\ud800b"],
  ])("%s", (_name, markup, compact) => {
    expect(compactMarkup(markup)).toBe(compact);
    expect(parsed(compactMarkup(markup)).isEqualNode(parsed(markup))).toBe(true);
  });
});
