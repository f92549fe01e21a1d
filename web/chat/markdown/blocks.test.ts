import { describe, expect, it } from "vitest";
import { BlockSplitter, fenceParts, headingParts, mathBlockFormula, splitBlocks } from "./blocks";
import { splitReasoning } from "./reasoningSection";

const kinds = (text: string, streaming = false) =>
  splitBlocks(text, streaming).map((block) => (block.mat ? `${block.kind}:${block.mat}` : block.kind));

describe("splitBlocks", () => {
  it.each([
    ["paragraphs split at blank lines", "um\ndois\n\ntrês", ["paragraph", "paragraph"]],
    ["a fence runs to the next fence line", "texto\n```js\nx\n\ny\n```\ndepois", ["paragraph", "fence", "paragraph"]],
    ["an unclosed fence takes the rest of the text", "a\n  ```\ncódigo\n# não é título", ["paragraph", "fence"]],
    ["display math on its own lines", "$$\nx^2\n$$", ["math:fechada"]],
    ["display math on one line", "$$x^2$$", ["math:fechada"]],
    ["\\[ … \\] display math", "\\[\na+b\n\\]", ["math:fechada"]],
    ["a blank line before the closing $$ means no math", "$$\nx\n\n$$", ["paragraph", "paragraph"]],
    ["text after the closing delimiter means no math", "$$x$$ e mais", ["paragraph"]],
    ["an empty formula means no math", "$$\n\n", ["paragraph"]],
    ["an escaped $ does not close", "$$ a \\$$ b $$", ["math:fechada"]],
    ["an unclosed $$ block is unfinished while streaming", "Seja\n$$\nx^2 +", ["paragraph", "math:aberta"]],
    ["an unclosed $$ block is text once the reply ended", "Seja\n$$\nx^2 +", ["paragraph"]],
    ["a heading stands alone", "# Título\ntexto", ["heading", "paragraph"]],
    ["seven # marks are no heading", "####### x", ["paragraph"]],
    ["a rule stands alone", "a\n---\nb", ["paragraph", "rule", "paragraph"]],
    ["a spaced rule is no list item", "* * *", ["rule"]],
    ["a list takes items and indented continuation lines", "- a\n  continua\n- b\n1. c\nfim", ["list", "paragraph"]],
    ["a blank line ends a list", "- a\n\n- b", ["list", "list"]],
    ["quote lines run together", "> a\n> b\ntexto", ["quote", "paragraph"]],
    ["table lines run together", "| a | b |\n|---|---|\n| 1 | 2 |", ["table"]],
    [
      "a paragraph ends where a block starts",
      "texto\n- item\n> citação\n| t |\n## h",
      ["paragraph", "list", "quote", "table", "heading"],
    ],
    ["a paragraph ends where display math starts", "texto\n$$\nx\n$$", ["paragraph", "math:fechada"]],
    ["a line with $$ but no math stays in the paragraph", "texto\n$$ sem fecho", ["paragraph"]],
    ["CRLF line ends", "a\r\n\r\nb", ["paragraph", "paragraph"]],
    ["empty text", "", []],
  ])("%s", (_name, text, expected) => {
    expect(kinds(text, _name.includes("while streaming"))).toEqual(expected);
  });

  it("keeps each block's lines as its source", () => {
    expect(splitBlocks("a\nb\n\n```py\nx = 1\n```", false).map((block) => block.source)).toEqual([
      "a\nb",
      "```py\nx = 1\n```",
    ]);
  });

  it.each([
    ["LF", "\n", false],
    ["CRLF", "\r\n", false],
    ["CR", "\r", false],
    ["CRLF while streaming", "\r\n", true],
  ])("a block's source joins its lines with LF whatever the line ends (%s)", (_name, end, streaming) => {
    const text = ["a", "b", "", "```py", "x = 1", "```", "", "- um", "- dois"].join(end);
    expect(splitBlocks(text, streaming).map((block) => block.source)).toEqual([
      "a\nb",
      "```py\nx = 1\n```",
      "- um\n- dois",
    ]);
  });
});

describe("block parts", () => {
  it.each([
    ["$$\nx^2\n$$", "x^2"],
    ["$$ a+b $$", "a+b"],
    ["\\[\n\\frac{1}{2}\n\\]", "\\frac{1}{2}"],
    ["$$\nx^2 +", "x^2 +"],
  ])("formula of %j is %j", (source, formula) => {
    expect(mathBlockFormula(source)).toBe(formula);
  });

  it.each([
    ["```python {linenos}\nprint(1)\n```", { lang: "python {linenos}", code: "print(1)" }],
    ["```\na\nb", { lang: "", code: "a\nb" }],
    ["```js", { lang: "js", code: "" }],
  ])("fence %j", (source, parts) => {
    expect(fenceParts(source)).toEqual(parts);
  });

  it.each([
    ["# Título ##", { level: 1, text: "Título" }],
    ["### Linguagem C#", { level: 3, text: "Linguagem C#" }],
    ["###### fundo", { level: 6, text: "fundo" }],
  ])("heading %j", (source, parts) => {
    expect(headingParts(source)).toEqual(parts);
  });
});

describe("splitReasoning", () => {
  it.each([
    ["no section", "Olá", { reasoning: null, closed: false, answer: "Olá" }],
    [
      "a closed section",
      "<think>\n pensar \n</think>\n\nResposta",
      { reasoning: "pensar", closed: true, answer: "Resposta" },
    ],
    [
      "an open section takes the rest",
      "<think>ainda a pensar",
      { reasoning: "ainda a pensar", closed: false, answer: "" },
    ],
    ["only at the very start", " <think>x</think>", { reasoning: null, closed: false, answer: " <think>x</think>" }],
  ])("%s", (_name, text, expected) => {
    expect(splitReasoning(text)).toEqual(expected);
  });
});

describe("BlockSplitter", () => {
  // Every construct, with blank lines inside fences, open math and lists, so that resuming is tried everywhere.
  const reply = [
    "Seja a soma\n\n$$\nx^2 +\n\ny\n$$\n\n$$\n\\sum_i i\n$$\n",
    "```py\nx = 1\n\n\ny = 2\n```\n\n- um\n  continua\n\n- dois\n\n> citação\n> mais\n\n",
    "| a | b |\n|---|---|\n| 1 | 2 |\n\n# Título\n\ntexto $a$ e\n---\n\r\n\r\nfim\r\r\n\n```\nsem fecho\n\n",
  ].join("");

  it("gives what splitBlocks gives at every length of a growing text, streaming and not", () => {
    for (const streaming of [true, false]) {
      for (const step of [1, 3, 17]) {
        const splitter = new BlockSplitter();
        for (let at = 0; at <= reply.length; at += step) {
          const text = reply.slice(0, at);
          expect(splitter.split(text, streaming)).toEqual(splitBlocks(text, streaming));
        }
      }
    }
  });

  it("keeps the blocks before the last blank line and splits anew a text that does not extend the last", () => {
    const splitter = new BlockSplitter();
    const first = splitter.split("um\n\ndois\n\ntrês", true);
    const second = splitter.split("um\n\ndois\n\ntrês e mais", true);
    expect(second[0]).toBe(first[0]);
    expect(second[1]).toBe(first[1]);
    expect(splitter.split("outro\n\ntexto", true)).toEqual(splitBlocks("outro\n\ntexto", true));
    expect(splitter.split("um\n\ndois", false)).toEqual(splitBlocks("um\n\ndois", false));
  });

  it("gives what splitBlocks gives when the stream ends at any length", () => {
    for (let at = 0; at <= reply.length; at += 5) {
      const splitter = new BlockSplitter();
      const text = reply.slice(0, at);
      splitter.split(text, true);
      expect(splitter.split(text, false)).toEqual(splitBlocks(text, false));
    }
  });
});
