import type { ReactNode } from "react";
import { renderToStaticMarkup } from "react-dom/server";
import { describe, expect, it } from "vitest";
import { ParagraphPieces, type Piece } from "./longLine";
import { renderInline } from "./renderInline";

const markup = (nodes: ReactNode) => renderToStaticMarkup(<>{nodes}</>);

/** What the ordinary paragraph shows: each line's inline pass, a line break between each two. */
const whole = (source: string) =>
  source
    .split("\n")
    .map((line) => markup(renderInline(line)))
    .join("<br/>");

/** What the pieces show put together: a line break inside a piece, or where one piece ends at a line's end. */
function joined(source: string, pieces: readonly Piece[]): string {
  return pieces
    .map((piece, index) => {
      const inner = piece.lines.map((nodes) => markup(nodes)).join("<br/>");
      const brokenBefore = index > 0 && source[piece.start - 1] === "\n";
      return (brokenBefore ? "<br/>" : "") + inner;
    })
    .join("");
}

function sourceOf(source: string, pieces: readonly Piece[]): string {
  return pieces.map((piece) => source.slice(piece.start, piece.end)).join("");
}

/** A small deterministic generator, so that a failing case can be found again from its seed. */
function generator(seed: number) {
  let state = seed;
  return (below: number) => {
    state = (state * 16807) % 2147483647;
    return state % below;
  };
}

// Words that open and close inline forms, and loose markers that may pair with anything later on the line.
const words = [
  "palavra",
  "ação",
  "**forte**",
  "*fraco*",
  "_sub_",
  "__duplo__",
  "~~riscado~~",
  "`código`",
  "`` a ` b ``",
  "$x^2$",
  "$$y$$",
  "\\(z\\)",
  "\\[w\\]",
  "[ligação](https://a.pt)",
  "[3]",
  "https://a.pt/x.",
  "<https://b.pt>",
  "[rótulo](https://a.pt/(b)",
  "*",
  "**",
  "_",
  "__",
  "`",
  "``",
  "$",
  "$$",
  "[",
  "]",
  "(",
  ")",
  "\\",
  "\\*",
  "~~",
  "5 $",
  "snake_case",
  "x*y",
  "\u00a0",
  "\n",
];
const blanks = [" ", " ", " ", "  ", "\t"];

function randomText(next: (below: number) => number, count: number): string {
  let text = "";
  for (let k = 0; k < count; k++) text += (words[next(words.length)] ?? "") + (blanks[next(blanks.length)] ?? "");
  // A paragraph's lines are never blank, and its source neither starts nor ends with a line break.
  return (
    text
      .replace(/\n[\s\n]*/g, "\n")
      .replace(/^\s+|\s+$/g, "")
      .replace(/^\n|\n$/g, "") || "fim"
  );
}

describe("the pieces of a long paragraph", () => {
  it("put together, show what the whole paragraph shows, for random texts", () => {
    for (let seed = 1; seed <= 300; seed++) {
      const next = generator(seed);
      const source = randomText(next, 20 + next(100));
      const pieces = new ParagraphPieces(4 + next(40));
      pieces.update(source);
      const all = pieces.take(Infinity);
      expect(pieces.complete, `seed ${seed}`).toBe(true);
      expect(sourceOf(source, all), `seed ${seed}`).toBe(source);
      expect(joined(source, all), `seed ${seed}: ${JSON.stringify(source)}`).toBe(whole(source));
    }
    // Hundreds of random texts: slow on a loaded machine.
  }, 60_000);

  it("still do while the text grows in random cuts, taking again only what the new text can change", () => {
    for (let seed = 1; seed <= 150; seed++) {
      const next = generator(seed);
      const text = randomText(next, 30 + next(80));
      const pieces = new ParagraphPieces(4 + next(30));
      let at = 0;
      while (at < text.length) {
        at = Math.min(text.length, at + 1 + next(40));
        const source = text.slice(0, at).replace(/\s+$/, "");
        if (source === "") continue;
        pieces.update(source);
        // Some cuts are shown whole, some only in part, as a paragraph still being mounted is.
        const all = pieces.take(next(3) === 0 ? 1 + next(4) : Infinity);
        if (all.at(-1)?.end !== source.length) continue;
        expect(joined(source, all), `seed ${seed} at ${at}: ${JSON.stringify(source)}`).toBe(whole(source));
      }
    }
    // Hundreds of random texts: slow on a loaded machine.
  }, 60_000);

  it.each([
    // Each time the first text is cut after "a ", the second makes of the same start something else.
    ["an emphasis closed later", "*a b c", "*a b c d*"],
    ["a code span closed later", "`a b c", "`a b c d`"],
    ["a formula closed later", "$a b c", "$a b c d$"],
    ["a link whose target is balanced later", "[a](https://a.pt/(b c", "[a](https://a.pt/(b c) d)"],
    ["a backtick run that grows", "a `b c ``", "a `b c `` d`"],
    // A code span that the formula scan sees and the inline pass does not: the formula after it stays text.
    ["a code span inside a link", "[a `b](https://a.pt) $x$ c` d", "[a `b](https://a.pt) $x$ c` d` e"],
  ])("are taken again where a later text changes what came before: %s", (_name, first, second) => {
    const pieces = new ParagraphPieces(2);
    pieces.update(first);
    expect(joined(first, pieces.take(Infinity))).toBe(whole(first));
    pieces.update(second);
    expect(joined(second, pieces.take(Infinity))).toBe(whole(second));
  });

  it("keep the pieces before a growing tail as they were, so that a delta costs the tail", () => {
    const line = Array.from({ length: 400 }, (_, n) => (n % 9 === 0 ? `**ponto ${n}**` : `palavra${n}`)).join(" ");
    const pieces = new ParagraphPieces(200);
    pieces.update(line.slice(0, 2000));
    const before = [...pieces.take(Infinity)];
    pieces.update(line.slice(0, 2600));
    const after = pieces.take(Infinity);
    // All but the last piece (the tail, whose end the new text continues) are the same objects.
    expect(before.length).toBeGreaterThan(5);
    expect(after.slice(0, before.length - 1)).toEqual(before.slice(0, -1));
    after.slice(0, before.length - 1).forEach((piece, index) => expect(piece).toBe(before[index]));
    expect(joined(line.slice(0, 2600), after)).toBe(whole(line.slice(0, 2600)));
  });

  it("are cut only at a blank in plain text, after the least size of a piece", () => {
    const source = "um dois **três quatro cinco** seis `sete oito` nove\u00a0dez onze";
    const pieces = new ParagraphPieces(5);
    pieces.update(source);
    expect(pieces.take(Infinity).map((piece) => source.slice(piece.start, piece.end))).toEqual([
      "um dois ",
      "**três quatro cinco** ",
      "seis ",
      "`sete oito` ",
      "nove\u00a0dez ",
      "onze",
    ]);
  });

  it("take only as many pieces as asked for", () => {
    const pieces = new ParagraphPieces(4);
    pieces.update("um dois três quatro cinco seis");
    expect(pieces.take(2)).toHaveLength(2);
    expect(pieces.complete).toBe(false);
    expect(pieces.take(Infinity).at(-1)?.end).toBe(30);
    expect(pieces.complete).toBe(true);
  });
});
