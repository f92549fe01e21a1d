// Splits a reply's answer into blocks, line by line; at each line the first rule that applies wins.

import { detached } from "./detached";

export type BlockKind = "fence" | "math" | "heading" | "rule" | "list" | "quote" | "table" | "paragraph";
/** "fechada": a display-math block whose closing delimiter was found; "aberta": one still being written. */
export type MathState = "fechada" | "aberta";
export type Block = { kind: BlockKind; source: string; mat?: MathState };

const headingLine = /^#{1,6}\s/;
const ruleLine = /^[ \t]*([-*_])(?:[ \t]*\1){2,}[ \t]*$/;
const itemLine = /^([ \t]*)([-*+]|\d+[.)])[ \t]+(.*)$/;
const quoteLine = /^\s*>/;
const tableLine = /^\s*\|/;

export const isFenceLine = (line: string): boolean => line.trimStart().startsWith("```");
export const isBlank = (line: string): boolean => line.trim() === "";
export const isRuleLine = (line: string): boolean => ruleLine.test(line);

/** The parts of a list item line, or null: indentation, bullet or number, text. A rule line is not an item. */
export function matchItem(line: string): { indent: string; marker: string; text: string } | null {
  if (ruleLine.test(line)) return null;
  const match = itemLine.exec(line);
  if (!match) return null;
  return { indent: match[1] ?? "", marker: match[2] ?? "", text: match[3] ?? "" };
}

/** Leading white space width, a tab counting as four blanks. */
export function indentWidth(indent: string): number {
  let width = 0;
  for (const ch of indent) width += ch === "\t" ? 4 : 1;
  return width;
}

function isContinuation(line: string): boolean {
  const lead = /^[ \t]*/.exec(line)?.[0] ?? "";
  return indentWidth(lead) >= 2 && !isBlank(line) && !isFenceLine(line);
}

/** Position of the closing delimiter in `line` from `from`, skipping any character that follows a backslash. */
function findCloser(line: string, from: number, closer: string): number {
  for (let k = from; k < line.length; k++) {
    if (line.startsWith(closer, k)) return k;
    if (line[k] === "\\") k++;
  }
  return -1;
}

/** The display-math block that starts at `start`, if any: its last line and whether it is closed. */
function findMathBlock(
  lines: readonly string[],
  start: number,
  streaming: boolean,
): { end: number; mat: MathState } | null {
  const first = lines[start] ?? "";
  const lead = first.length - first.trimStart().length;
  const opener = first.startsWith("$$", lead) ? "$$" : first.startsWith("\\[", lead) ? "\\[" : null;
  if (opener === null) return null;
  const closer = opener === "$$" ? "$$" : "\\]";
  let formula = "";
  for (let j = start; j < lines.length; j++) {
    const line = lines[j] ?? "";
    if (j > start && isBlank(line)) return null;
    const from = j === start ? lead + 2 : 0;
    const at = findCloser(line, from, closer);
    if (at < 0) {
      formula += line.slice(from);
      continue;
    }
    formula += line.slice(from, at);
    if (!isBlank(line.slice(at + 2)) || isBlank(formula)) return null;
    return { end: j, mat: "fechada" };
  }
  return streaming ? { end: lines.length - 1, mat: "aberta" } : null;
}

function startsBlock(lines: readonly string[], index: number, streaming: boolean): boolean {
  const line = lines[index] ?? "";
  return (
    isFenceLine(line) ||
    headingLine.test(line) ||
    ruleLine.test(line) ||
    matchItem(line) !== null ||
    quoteLine.test(line) ||
    tableLine.test(line) ||
    findMathBlock(lines, index, streaming) !== null
  );
}

/** Where a later, longer text may be split again: after a blank line the splitter stood on, with what came before. */
type Resume = { offset: number; count: number };

/** Splits `text` from `offset` into `blocks`; answers the last place where splitting may resume. */
function splitInto(text: string, offset: number, streaming: boolean, blocks: Block[]): Resume | null {
  const lines: string[] = [];
  const starts: number[] = [];
  const lineEnd = /\r\n|\r|\n/g;
  lineEnd.lastIndex = offset;
  let from = offset;
  for (let match = lineEnd.exec(text); match !== null; match = lineEnd.exec(text)) {
    lines.push(text.slice(from, match.index));
    starts.push(from);
    from = match.index + match[0].length;
  }
  lines.push(text.slice(from));
  starts.push(from);

  let resume: Resume | null = null;
  // A block of a text that no longer grows is a slice of it, where the slice has the lines joined as they are
  // (no carriage returns): the text is kept for as long as its blocks anyway. A growing text is replaced on every
  // delta, and a block kept from it must not keep that version alive.
  const sliceable = !streaming && !text.includes("\r");
  const sourceOf = (from: number, to: number) => {
    if (!sliceable) return detached(lines.slice(from, to).join("\n"));
    const last = to - 1;
    return text.slice(starts[from] ?? 0, (starts[last] ?? 0) + (lines[last]?.length ?? 0));
  };
  const take = (kind: BlockKind, from: number, to: number, mat?: MathState) => {
    const block: Block = { kind, source: sourceOf(from, to) };
    if (mat) block.mat = mat;
    blocks.push(block);
    return to;
  };
  const runWhile = (from: number, test: (line: string) => boolean) => {
    let to = from + 1;
    while (to < lines.length && test(lines[to] ?? "")) to++;
    return to;
  };

  let i = 0;
  while (i < lines.length) {
    const line = lines[i] ?? "";
    if (isFenceLine(line)) {
      const close = runWhile(i, (next) => !isFenceLine(next));
      i = take("fence", i, Math.min(close + 1, lines.length));
      continue;
    }
    const math = findMathBlock(lines, i, streaming);
    if (math) {
      i = take("math", i, math.end + 1, math.mat);
      continue;
    }
    if (headingLine.test(line)) {
      i = take("heading", i, i + 1);
    } else if (ruleLine.test(line)) {
      i = take("rule", i, i + 1);
    } else if (matchItem(line)) {
      i = take(
        "list",
        i,
        runWhile(i, (next) => matchItem(next) !== null || isContinuation(next)),
      );
    } else if (quoteLine.test(line)) {
      i = take(
        "quote",
        i,
        runWhile(i, (next) => quoteLine.test(next)),
      );
    } else if (tableLine.test(line)) {
      i = take(
        "table",
        i,
        runWhile(i, (next) => tableLine.test(next)),
      );
    } else if (isBlank(line)) {
      // Every rule stops at a blank line without looking past it, so what comes before a blank line that is not
      // the text's last (which may still grow) does not depend on what follows it.
      if (i + 1 < lines.length) resume = { offset: starts[i + 1] ?? text.length, count: blocks.length };
      i++;
    } else {
      let to = i + 1;
      while (to < lines.length && !isBlank(lines[to] ?? "") && !startsBlock(lines, to, streaming)) to++;
      i = take("paragraph", i, to);
    }
  }
  return resume;
}

export function splitBlocks(text: string, streaming: boolean): Block[] {
  const blocks: Block[] = [];
  splitInto(text, 0, streaming, blocks);
  return blocks;
}

/**
 * `splitBlocks` for a text that grows, as a streamed reply does: when the new text begins with the last one up to
 * its last blank line, the blocks before that line are kept (the same objects) and only the rest is split again.
 */
export class BlockSplitter {
  private text = "";
  private blocks: Block[] = [];
  private resume: Resume | null = null;

  split(text: string, streaming: boolean): Block[] {
    const resume = this.resume;
    const blocks: Block[] = [];
    let offset = 0;
    // The end of a stream changes only what reaches the end of the text, never what lies before a blank line.
    if (resume !== null && text.length >= resume.offset && text.startsWith(this.text.slice(0, resume.offset))) {
      for (let k = 0; k < resume.count; k++) blocks.push(this.blocks[k] as Block);
      offset = resume.offset;
    }
    const later = splitInto(text, offset, streaming, blocks);
    this.resume = later ?? (offset > 0 ? resume : null);
    this.text = text;
    this.blocks = blocks;
    return blocks;
  }
}

/** The formula of a display-math block's source, delimiters removed. */
export function mathBlockFormula(source: string): string {
  const trimmed = source.trim();
  const closer = trimmed.startsWith("\\[") ? "\\]" : "$$";
  let body = trimmed.slice(2);
  if (body.endsWith(closer)) body = body.slice(0, -2);
  return body.trim();
}

/** A fence's language (the text after the backticks) and its code (the lines in between). */
export function fenceParts(source: string): { lang: string; code: string } {
  const lines = source.split("\n");
  const lang = (lines[0] ?? "").trimStart().slice(3).trim();
  const closed = lines.length > 1 && isFenceLine(lines[lines.length - 1] ?? "");
  return { lang, code: lines.slice(1, closed ? -1 : undefined).join("\n") };
}

/** A heading's level (1 to 6) and text, without closing "#" marks. */
export function headingParts(source: string): { level: number; text: string } {
  const match = /^(#{1,6})\s+(.*)$/.exec(source) ?? ["", "#", ""];
  // Closing marks need a blank before them, so that a heading such as "C#" keeps its last character.
  const text = match[2].replace(/(?:^|\s+)#+\s*$/, "").trim();
  return { level: match[1].length, text };
}

/** A quote's lines without the leading ">" and one blank after it. */
export function quoteLines(source: string): string[] {
  return source.split("\n").map((line) => line.replace(/^\s*> ?/, ""));
}
