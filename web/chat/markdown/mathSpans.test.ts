import { describe, expect, it } from "vitest";
import { findMathSpans } from "./mathSpans";

const formulas = (text: string) => findMathSpans(text).map((span) => `${span.bloco ? "B" : "I"}:${span.tex}`);

describe("findMathSpans", () => {
  it.each([
    ["two amounts in a price line are text", "Custa 5 $ ou 10 $ por mês", []],
    ["$x^2$ is inline math", "seja $x^2$ aqui", ["I:x^2"]],
    ["a closing $ followed by a digit is no formula", "de $5 a $10", []],
    ["a $ followed by a blank opens nothing", "$ x$", []],
    ["a closing $ after a blank closes nothing", "$x $", []],
    ["$$ … $$ is display math, trimmed", "e $$ a+b $$ fim", ["B:a+b"]],
    ["an empty $$ $$ is none", "$$  $$", []],
    ["\\( … \\) is inline", "\\(\\alpha\\) e \\[\\beta\\]", ["I:\\alpha", "B:\\beta"]],
    ["an escaped dollar is no opener", "\\$x$ e $y$", ["I:y"]],
    ["no math inside inline code", "`$x$` e $y$", ["I:y"]],
    ["a backtick without partner skips one character", "` $x$", ["I:x"]],
    ["no $ and no backslash: nothing", "texto simples", []],
    ["unclosed \\( is text", "\\(a", []],
  ])("%s", (_name, text, expected) => {
    expect(formulas(text)).toEqual(expected);
  });

  it("gives each span's place in the text", () => {
    expect(findMathSpans("ab $c$ d")).toEqual([{ inicio: 3, fim: 6, tex: "c", bloco: false }]);
  });

  it("many unclosed openers are searched once", () => {
    const text = "\\(".repeat(20000) + "`x".repeat(2000);
    expect(findMathSpans(text)).toEqual([]);
  });
});
