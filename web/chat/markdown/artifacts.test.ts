import { describe, expect, it } from "vitest";
import { artifactFromText, documentTitle } from "./artifacts";

describe("artifactFromText", () => {
  it.each([
    [
      "a reply that is one fence becomes code",
      "\n```python\nfor linha in ficheiro:\n    print(linha)\n```\n",
      { kind: "code", language: "python", versions: ["for linha in ficheiro:\n    print(linha)"] },
    ],
    [
      "a fence without a word is text code",
      "```\nabc def ghi\n```",
      { kind: "code", language: "text", versions: ["abc def ghi"] },
    ],
    [
      "a fence that is under 60 % of the text is markdown",
      "Explicação longa antes do código, bem longa.\n```js\nx\n```",
      { kind: "markdown", versions: ["Explicação longa antes do código, bem longa.\n```js\nx\n```"] },
    ],
    ["an empty fence is markdown", "```js\n```", { kind: "markdown", versions: ["```js\n```"] }],
    ["prose is markdown", "  # Título\n\ntexto  ", { kind: "markdown", versions: ["# Título\n\ntexto"] }],
  ])("%s", (_name, text, expected) => {
    expect(artifactFromText("d1", text, "T")).toEqual({ id: "d1", title: "T", current: 0, ...expected });
  });
});

describe("documentTitle", () => {
  it.each([
    ["intro\n## Plano de estudo \ntexto", "Plano de estudo"],
    ["#### fundo\n> Citação inicial", "fundo"],
    ["\n\n> **Citação** inicial", "Citação** inicial"],
    ["- `item`", "item`"],
    [`# ${"😀".repeat(70)}`, "😀".repeat(60)],
    ["   \n  ", "Documento"],
    ["---", "Documento"],
  ])("%j → %j", (text, title) => {
    expect(documentTitle(text)).toBe(title);
  });
});
