/** A formula in running text: [inicio, fim) of the source, its TeX, and whether it is display math. */
export type MathSpan = { inicio: number; fim: number; tex: string; bloco: boolean };

function runLength(text: string, at: number, ch: string): number {
  let end = at;
  while (text[end] === ch) end++;
  return end - at;
}

/** The start of the next run of exactly `length` backticks from `from`, or -1. */
export function findBacktickRun(text: string, from: number, length: number): number {
  for (let k = from; k < text.length;) {
    if (text[k] !== "`") {
      k++;
      continue;
    }
    const run = runLength(text, k, "`");
    if (run === length) return k;
    k += run;
  }
  return -1;
}

/** The position of `closer` from `from`, skipping any character that follows a backslash, or -1. */
function findEscaped(text: string, from: number, closer: string): number {
  for (let k = from; k < text.length; k++) {
    if (text.startsWith(closer, k)) return k;
    if (text[k] === "\\") k++;
  }
  return -1;
}

/** `findEscaped` that remembers misses: once a closer is missing from a position, later starts skip the search. */
function missMemo(text: string) {
  const missingFrom = new Map<string, number>();
  return (from: number, closer: string): number => {
    const missing = missingFrom.get(closer);
    if (missing !== undefined && from >= missing) return -1;
    const found = findEscaped(text, from, closer);
    if (found < 0) missingFrom.set(closer, from);
    return found;
  };
}

const isWhite = (ch: string | undefined) => ch !== undefined && /\s/.test(ch);
const isDigit = (ch: string | undefined) => ch !== undefined && ch >= "0" && ch <= "9";

export function findMathSpans(text: string): MathSpan[] {
  if (!text.includes("$") && !text.includes("\\")) return [];
  const spans: MathSpan[] = [];
  const findClose = missMemo(text);
  let i = 0;
  while (i < text.length) {
    const ch = text[i];
    if (ch === "`") {
      const run = runLength(text, i, "`");
      const close = findBacktickRun(text, i + run, run);
      i = close >= 0 ? close + run : i + 1;
      continue;
    }
    if (ch === "\\") {
      const next = text[i + 1];
      if (next === "(" || next === "[") {
        const closer = next === "(" ? "\\)" : "\\]";
        const close = findClose(i + 2, closer);
        const tex = close >= 0 ? text.slice(i + 2, close).trim() : "";
        if (tex !== "") {
          spans.push({ inicio: i, fim: close + 2, tex, bloco: next === "[" });
          i = close + 2;
          continue;
        }
      }
      i += 2;
      continue;
    }
    if (ch === "$" && text[i + 1] === "$") {
      const close = findClose(i + 2, "$$");
      const tex = close >= 0 ? text.slice(i + 2, close).trim() : "";
      if (tex !== "") {
        spans.push({ inicio: i, fim: close + 2, tex, bloco: true });
        i = close + 2;
      } else {
        i += 2;
      }
      continue;
    }
    if (ch === "$") {
      // Amounts such as "5 $ e 10 $" are not formulas: the opener needs text after it, the closer text before
      // it and no digit after it.
      const next = text[i + 1];
      if (next !== undefined && !isWhite(next)) {
        const close = findClose(i + 1, "$");
        if (close > i + 1 && !isWhite(text[close - 1]) && !isDigit(text[close + 1])) {
          spans.push({ inicio: i, fim: close + 1, tex: text.slice(i + 1, close), bloco: false });
          i = close + 1;
          continue;
        }
      }
    }
    i++;
  }
  return spans;
}
