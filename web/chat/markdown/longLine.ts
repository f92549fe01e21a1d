import { cloneElement, isValidElement, type ReactNode } from "react";
import type { MathSpan } from "./mathSpans";
import { detached } from "./detached";
import { InlinePass } from "./renderInline";

// A paragraph far longer than a screen, such as an answer of megabytes on one line, is laid out by the page as one
// run of text: every change relays all of it. It is shown instead in pieces of some KiB, each cut where the inline
// pass is in plain text at a blank, so that the pieces put together are what the whole paragraph would be.

/** Paragraphs of more characters than this are shown in pieces. */
export const longParagraphChars = 64 * 1024;

/** The fewest characters a piece holds before it may end; it ends at the next place where it can. */
export const pieceChars = 16 * 1024;

/** The pieces shown at once: as much as the longest paragraph that is shown whole. */
export const firstPieces = Math.ceil(longParagraphChars / pieceChars);

export type Piece = {
  /** The nodes of each line the piece holds, or of its part of a line: a line break goes between each two. */
  lines: ReactNode[][];
  /** [start, end) in the paragraph's source. */
  start: number;
  end: number;
  /** Where the line holding `end` begins. */
  endLine: number;
  /** The farthest position of the source that this piece and every one before it depend on. */
  reach: number;
};

/** Where the line holding `at` begins. */
function lineStartOf(text: string, at: number): number {
  return at === 0 ? 0 : text.lastIndexOf("\n", at - 1) + 1;
}

function commonPrefix(a: string, b: string): number {
  if (b.startsWith(a)) return a.length;
  const length = Math.min(a.length, b.length);
  let k = 0;
  while (k < length && a.charCodeAt(k) === b.charCodeAt(k)) k++;
  return k;
}

/** Where the first formula that differs between the two begins, or Infinity. */
function firstDifference(a: readonly MathSpan[], b: readonly MathSpan[]): number {
  for (let k = 0; k < Math.max(a.length, b.length); k++) {
    const x = a[k];
    const y = b[k];
    if (x && y && x.inicio === y.inicio && x.fim === y.fim && x.tex === y.tex && x.bloco === y.bloco) continue;
    return Math.min(x?.inicio ?? Infinity, y?.inicio ?? Infinity);
  }
  return Infinity;
}

// A piece cut from a line is kept while a streamed reply grows: as a view into the line, every kept piece would hold
// the whole line of the delta it was made in alive, hence `detached`.
function detachedNodes(nodes: ReactNode[]): ReactNode[] {
  return nodes.map(detachedNode);
}

function detachedNode(node: ReactNode): ReactNode {
  if (typeof node === "string") return detached(node);
  if (Array.isArray(node)) return detachedNodes(node as ReactNode[]);
  if (!isValidElement(node)) return node;
  const props: Record<string, unknown> = {};
  for (const [name, value] of Object.entries(node.props as Record<string, unknown>)) {
    props[name] =
      typeof value === "string" ? detached(value) : name === "children" ? detachedNode(value as ReactNode) : value;
  }
  return cloneElement(node, props);
}

/**
 * The pieces of one long paragraph, taken as they are needed. The source may change (a streamed reply grows): the
 * pieces whose every decision lies before the change are kept as they were, and the rest are taken again from there.
 */
export class ParagraphPieces {
  private source = "";
  private readonly pieces: Piece[] = [];
  // The pass over the line that the last piece taken ends in.
  private pass: InlinePass | null = null;
  private passStart = 0;

  constructor(private readonly least = pieceChars) {}

  update(source: string): void {
    if (source === this.source) return;
    const before = this.source;
    const common = commonPrefix(before, source);
    const changed = lineStartOf(before, common);
    // Pieces on the line the change falls in stand only while that line's formulas before them stay the same.
    let limit = Math.min(common, changed);
    const pass = this.pass;
    this.pass = null;
    if (pass !== null && this.passStart === changed) {
      const end = source.indexOf("\n", changed);
      const next = new InlinePass(source.slice(changed, end < 0 ? source.length : end));
      limit = Math.min(common, changed + firstDifference(pass.spans, next.spans));
      this.pass = next;
    } else if (pass !== null && this.passStart + pass.text.length < common) {
      this.pass = pass;
    }
    let keep = 0;
    while (keep < this.pieces.length && (this.pieces[keep]?.reach ?? Infinity) < limit) keep++;
    this.pieces.length = keep;
    this.source = source;
  }

  /** How many pieces have been taken. */
  get count(): number {
    return this.pieces.length;
  }

  /** Whether every piece of the source has been taken. */
  get complete(): boolean {
    return (this.pieces.at(-1)?.end ?? 0) === this.source.length;
  }

  /** The first `count` pieces, or all of them where there are fewer; those not taken yet are taken now. */
  take(count: number): readonly Piece[] {
    while (this.pieces.length < count && !this.complete) this.pieces.push(this.nextPiece());
    return this.pieces.length > count ? this.pieces.slice(0, count) : this.pieces;
  }

  private passAt(lineStart: number): InlinePass {
    if (this.pass === null || this.passStart !== lineStart) {
      const end = this.source.indexOf("\n", lineStart);
      this.pass = new InlinePass(this.source.slice(lineStart, end < 0 ? this.source.length : end));
      this.passStart = lineStart;
    }
    return this.pass;
  }

  private nextPiece(): Piece {
    const last = this.pieces.at(-1);
    const start = last?.end ?? 0;
    let lineStart = last?.endLine ?? 0;
    let reach = last?.reach ?? 0;
    let at = start;
    const lines: ReactNode[][] = [];
    for (;;) {
      const pass = this.passAt(lineStart);
      const from = at - lineStart;
      const stretch = pass.stretch(from, from + Math.max(0, this.least - (at - start)));
      lines.push(detachedNodes(stretch.nodes));
      reach = Math.max(reach, lineStart + stretch.reach);
      const lineEnd = lineStart + pass.text.length;
      const end = lineStart + stretch.end;
      if (end < lineEnd || lineEnd === this.source.length) return { lines, start, end, endLine: lineStart, reach };
      // The line is done: the piece goes on with the next one, or ends at the line break.
      at = lineEnd + 1;
      lineStart = at;
      if (at - start >= this.least) return { lines, start, end: at, endLine: at, reach };
    }
  }
}
