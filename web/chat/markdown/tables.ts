import { findMathSpans } from "./mathSpans";

export type Alignment = "left" | "center" | "right" | null;

export type TableModel = {
  header: string[] | null;
  aligns: Alignment[];
  rows: string[][];
  /** Whether the table may stack into cards on narrow screens. */
  stacks: boolean;
};

/** One table line's cells: outer bars removed, split at bars not preceded by a backslash. */
export function splitRow(line: string): string[] {
  let row = line.trim();
  if (row.startsWith("|")) row = row.slice(1);
  if (row.endsWith("|") && !row.endsWith("\\|")) row = row.slice(0, -1);
  const cells: string[] = [];
  let cell = "";
  for (let k = 0; k < row.length; k++) {
    const ch = row.charAt(k);
    if (ch === "\\" && row[k + 1] === "|") {
      cell += "|";
      k++;
    } else if (ch === "|") {
      cells.push(cell.trim());
      cell = "";
    } else {
      cell += ch;
    }
  }
  cells.push(cell.trim());
  return cells;
}

const delimiterCell = /^:?-{2,}:?$/;

function alignmentOf(cell: string): Alignment {
  const bare = cell.replace(/\s/g, "");
  const left = bare.startsWith(":");
  const right = bare.endsWith(":");
  if (left && right) return "center";
  if (right) return "right";
  return left ? "left" : null;
}

const codePoints = (text: string) => Array.from(text).length;

export function parseTable(source: string): TableModel {
  const lines = source.split("\n").map(splitRow);
  const delimiter = lines[1];
  const hasHeader =
    lines.length >= 2 &&
    delimiter !== undefined &&
    delimiter.length > 0 &&
    delimiter.every((cell) => delimiterCell.test(cell.replace(/\s/g, "")));
  const header = hasHeader ? (lines[0] ?? []) : null;
  const rows = hasHeader ? lines.slice(2) : lines;
  const columns = header ? header.length : Math.max(0, ...rows.map((row) => row.length));
  const longCell = rows.some((row) => row.some((cell) => codePoints(cell) > 60));
  return {
    header,
    aligns: hasHeader ? delimiter.map(alignmentOf) : [],
    rows,
    stacks: columns >= 4 || (columns >= 2 && longCell),
  };
}

/** A header cell as plain text, for the stacked layout's labels. */
export function plainCellText(cell: string): string {
  let text = cell;
  const spans = findMathSpans(text);
  for (const span of [...spans].reverse()) text = text.slice(0, span.inicio) + span.tex + text.slice(span.fim);
  return text
    .replace(/`+/g, "")
    .replace(/\[([^\]]*)\]\([^)]*\)/g, "$1")
    .replace(/\*\*|__|~~/g, "")
    .replace(/\*(\S(?:[^*]*\S)?)\*/g, "$1")
    .replace(/(^|[^\p{L}\p{N}_])_(\S(?:[^_]*\S)?)_(?![\p{L}\p{N}_])/gu, "$1$2")
    .trim();
}
