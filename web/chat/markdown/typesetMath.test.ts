import { describe, expect, it, vi } from "vitest";
import { maxTypesetChars, typesetMath, typesetMathCached } from "./typesetMath";

describe("typesetMath", () => {
  it("caches by display form and formula, failures included", () => {
    const renderToString = vi.fn((tex: string, _options?: object) => {
      if (tex === "quebra") throw new Error("KaTeX recusou");
      return `<span>${tex}</span>`;
    });
    const library = { renderToString };
    expect(typesetMath(library, "x", false)).toBe("<span>x</span>");
    expect(typesetMath(library, "x", false)).toBe("<span>x</span>");
    expect(typesetMath(library, "x", true)).toBe("<span>x</span>");
    expect(typesetMath(library, "quebra", false)).toBeNull();
    expect(typesetMath(library, "quebra", false)).toBeNull();
    expect(renderToString).toHaveBeenCalledTimes(3);
    expect(renderToString.mock.calls[0]?.[1]).toMatchObject({
      throwOnError: false,
      trust: false,
      strict: "ignore",
      maxExpand: 1000,
      maxSize: 30,
    });
    expect(renderToString.mock.calls[1]?.[1]).toMatchObject({ displayMode: true });
  });

  it("leaves a formula longer than the bound as its source, without asking KaTeX, and says so before its turn", () => {
    const renderToString = vi.fn((tex: string) => `<span>${tex.length}</span>`);
    const longest = "x+".repeat(maxTypesetChars / 2);
    const tooLong = `${longest}y`;
    expect(typesetMathCached(tooLong, true)).toBeNull();
    expect(typesetMath({ renderToString }, tooLong, true)).toBeNull();
    expect(typesetMath({ renderToString }, longest, true)).toBe(`<span>${maxTypesetChars}</span>`);
    expect(renderToString).toHaveBeenCalledTimes(1);
  });

  it("gives each formula its own macros, so a definition does not leak", async () => {
    const { katex } = await import("./katex-preguicoso");
    typesetMath(katex, "\\gdef\\vazamento{42}", false);
    expect(typesetMath(katex, "\\vazamento", false)).not.toContain("<mn>42</mn>");
  });
});
