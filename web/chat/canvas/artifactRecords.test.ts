import { describe, expect, it } from "vitest";
import { artifactExcerpt, artifactFacts, readArtifacts } from "./artifactRecords";

describe("artifactExcerpt", () => {
  it.each([
    [
      "heading marks and emphasis go",
      "# Título\n\nTexto **forte** e _leve_ com `código`.",
      "Título Texto forte e leve com código.",
    ],
    ["fenced blocks become a blank", "Antes\n```js\nconst x = 1;\n```\nDepois", "Antes Depois"],
    ["an unclosed fence runs to the end", "Antes\n```py\nprint(1)", "Antes"],
    [
      "links and images keep their text",
      "Ver [o guia](https://a.pt/x_y) e ![um gráfico](g.png).",
      "Ver o guia e um gráfico.",
    ],
    ["quotes and runs of blanks", ">  citação\n\n\n  fim", "citação fim"],
  ])("%s", (_name, content, excerpt) => {
    expect(artifactExcerpt(content)).toBe(excerpt);
  });

  it("cuts at 180 characters without splitting an emoji", () => {
    const excerpt = artifactExcerpt(`${"a".repeat(179)}😀😀`);
    expect(Array.from(excerpt)).toHaveLength(180);
    expect(excerpt.endsWith("😀")).toBe(true);
  });
});

describe("artifactFacts", () => {
  const thousands = new Intl.NumberFormat("pt-PT").format(12345);
  it.each([
    [{ kind: "code", language: "python" }, `python · ${thousands} caracteres · 3 jun.`],
    [{ kind: "code", language: null }, `código · ${thousands} caracteres · 3 jun.`],
    [{ kind: "markdown", language: "python" }, `documento · ${thousands} caracteres · 3 jun.`],
  ])("%j", (fields, facts) => {
    expect(artifactFacts({ ...fields, content: "x".repeat(12345), updatedAt: "2025-06-03T12:00:00Z" })).toBe(facts);
  });

  it("leaves out a date it cannot read", () => {
    expect(artifactFacts({ kind: "code", language: "go", content: "ab", updatedAt: "" })).toBe("go · 2 caracteres");
  });
});

describe("readArtifacts", () => {
  it("drops entries without an id and fills odd fields with empty values", () => {
    expect(
      readArtifacts([
        { id: "a1", title: 3, kind: "code", content: "x", conversationId: "" },
        { title: "sem id" },
        null,
      ]),
    ).toEqual([{ id: "a1", title: "", kind: "code", language: null, content: "x", updatedAt: "" }]);
    expect(readArtifacts({ artifacts: [] })).toEqual([]);
  });
});
