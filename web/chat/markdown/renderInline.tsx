import type { ReactNode } from "react";
import { MathView } from "./MathView";
import { findBacktickRun, findMathSpans, type MathSpan } from "./mathSpans";
import { checkUrl } from "./urlCheck";

// The inline forms of model text, character by character. Everything becomes React text or elements; nothing
// is ever inserted as HTML.

/** Emphasis nests at most this deep; deeper markers stay text. */
const maxEmphasisDepth = 3;
const escapable = new Set("\\`*_~[]()#+-.!|<>$");
const trailingPunctuation = new Set(".,;:!?'\"");

type Marker = { mark: string; intraword: boolean; wrap: (content: ReactNode, key: number) => ReactNode };

const markers: Marker[] = [
  {
    mark: "***",
    intraword: true,
    wrap: (content, key) => (
      <strong key={key}>
        <em>{content}</em>
      </strong>
    ),
  },
  { mark: "**", intraword: true, wrap: (content, key) => <strong key={key}>{content}</strong> },
  { mark: "__", intraword: false, wrap: (content, key) => <strong key={key}>{content}</strong> },
  {
    mark: "~~",
    intraword: true,
    wrap: (content, key) => (
      <del key={key} className="vn-del">
        {content}
      </del>
    ),
  },
  { mark: "*", intraword: true, wrap: (content, key) => <em key={key}>{content}</em> },
  { mark: "_", intraword: false, wrap: (content, key) => <em key={key}>{content}</em> },
];

const isWhite = (ch: string | undefined) => ch !== undefined && /\s/.test(ch);
const isWordChar = (ch: string | undefined) => ch !== undefined && /[\p{L}\p{N}_]/u.test(ch);

type Context = { depth: number; inLink: boolean };

/** One pass over a text: its math spans, and the last answer of each search, so no stretch is searched twice. */
class Scan {
  readonly spanAt = new Map<number, MathSpan>();
  private readonly mathMask: Uint8Array | null;
  private readonly searches = new Map<string, { from: number; found: number }>();

  constructor(readonly text: string) {
    const spans = findMathSpans(text);
    this.mathMask = spans.length > 0 ? new Uint8Array(text.length) : null;
    for (const span of spans) {
      this.spanAt.set(span.inicio, span);
      this.mathMask?.fill(1, span.inicio, span.fim);
    }
  }

  inMath(at: number): boolean {
    return this.mathMask !== null && this.mathMask[at] === 1;
  }

  /**
   * The first position from `from` that `accept` takes, or -1. `accept` must depend on the position alone: then a
   * later start up to the last answer has the same answer, and after a miss every later start misses too.
   */
  find(name: string, from: number, accept: (at: number) => boolean): number {
    const last = this.searches.get(name);
    if (last && from >= last.from && (last.found < 0 || from <= last.found)) return last.found;
    let found = -1;
    for (let k = from; k < this.text.length; k++) {
      if (accept(k)) {
        found = k;
        break;
      }
    }
    this.searches.set(name, { from, found });
    return found;
  }
}

export function renderInline(text: string): ReactNode[] {
  return inline(text, { depth: 0, inLink: false });
}

function inline(text: string, context: Context): ReactNode[] {
  const scan = new Scan(text);
  const out: ReactNode[] = [];
  // The plain text since the last element: the pieces before `run`, then the characters from `run` to the current
  // position, taken as one slice when something else begins (not joined a character at a time).
  let plain = "";
  let run = 0;
  let key = 0;
  const take = (at: number) => {
    plain += text.slice(run, at);
    run = at;
  };
  const push = (node: ReactNode) => {
    if (plain !== "") out.push(plain);
    plain = "";
    out.push(node);
  };

  let i = 0;
  while (i < text.length) {
    const span = scan.spanAt.get(i);
    if (span) {
      take(i);
      push(<MathView key={key++} tex={span.tex} bloco={span.bloco} />);
      i = run = span.fim;
      continue;
    }
    const ch = text[i] ?? "";
    const next = text[i + 1];

    if (ch === "\\" && next !== undefined && escapable.has(next)) {
      take(i);
      plain += next;
      i = run = i + 2;
      continue;
    }

    if (ch === "`") {
      let ticks = 1;
      while (text[i + ticks] === "`") ticks++;
      const close = findBacktickRun(text, i + ticks, ticks);
      if (close < 0) {
        // The backticks stay in the plain run.
        i += ticks;
        continue;
      }
      let code = text.slice(i + ticks, close);
      if (ticks > 1 && code.trim() !== "") code = code.replace(/^ /, "").replace(/ $/, "");
      take(i);
      push(
        <code key={key++} className="vn-code-inline">
          {code}
        </code>,
      );
      i = run = close + ticks;
      continue;
    }

    if (ch === "*" || ch === "_" || ch === "~") {
      const emphasis = tryEmphasis(scan, i, context, key);
      if (emphasis) {
        key++;
        take(i);
        push(emphasis.node);
        i = run = emphasis.end;
        continue;
      }
    }

    if (ch === "[") {
      const link = tryLink(scan, i, context, key);
      if (link) {
        key++;
        take(i);
        if (typeof link.node === "string") plain += link.node;
        else push(link.node);
        i = run = link.end;
        continue;
      }
      const citation = /^\[(\d{1,2})\]/.exec(text.slice(i, i + 4));
      if (citation && !isWordChar(text[i - 1]) && text[i + citation[0].length] !== "(") {
        take(i);
        push(
          <sup key={key++} className="vn-cita">
            {citation[1]}
          </sup>,
        );
        i = run = i + citation[0].length;
        continue;
      }
    }

    if (!context.inLink && (ch === "h" || ch === "<")) {
      const address = tryAddress(text, i, key);
      if (address) {
        key++;
        take(i);
        if (typeof address.node === "string") plain += address.node;
        else push(address.node);
        i = run = address.end;
        continue;
      }
    }

    i++;
  }
  take(text.length);
  if (plain !== "") out.push(plain);
  return out;
}

function tryEmphasis(scan: Scan, i: number, context: Context, key: number): { node: ReactNode; end: number } | null {
  if (context.depth >= maxEmphasisDepth) return null;
  const { text } = scan;
  for (const marker of markers) {
    const { mark } = marker;
    if (!text.startsWith(mark, i)) continue;
    const single = mark.length === 1;
    if (single && text[i + 1] === mark) continue;
    const after = i + mark.length;
    if (after >= text.length || isWhite(text[after])) continue;
    if (!marker.intraword && isWordChar(text[i - 1])) continue;
    const close = scan.find(`emphasis:${mark}`, after, (k) => {
      if (!text.startsWith(mark, k) || k === 0 || isWhite(text[k - 1]) || scan.inMath(k)) return false;
      // A single marker never closes on one half of a double one.
      if (single && (text[k + 1] === mark || text[k - 1] === mark)) return false;
      return marker.intraword || !isWordChar(text[k + mark.length]);
    });
    if (close < 0) continue;
    const content = inline(text.slice(after, close), { ...context, depth: context.depth + 1 });
    return { node: marker.wrap(content, key), end: close + mark.length };
  }
  return null;
}

/** The label text, or a link, for "[label](target)"; null when the text is no link form. */
function tryLink(scan: Scan, i: number, context: Context, key: number): { node: ReactNode; end: number } | null {
  const { text } = scan;
  const close = scan.find("link:]", i + 1, (k) => text[k] === "]" && !scan.inMath(k) && text[k - 1] !== "\\");
  if (close < 0 || text[close + 1] !== "(") return null;
  const end = closingParen(scan, close + 2);
  if (end < 0) return null;
  const label = text.slice(i + 1, close);
  const target = text
    .slice(close + 2, end)
    .replace(/\s+(?:"[^"]*"|'[^']*')\s*$/, "")
    .trim();
  const href = checkUrl(target);
  if (href === null || context.inLink) return { node: label, end: end + 1 };
  return {
    node: (
      <a key={key} className="vn-link" href={href} target="_blank" rel="noopener noreferrer nofollow">
        {inline(label, { ...context, inLink: true })}
      </a>
    ),
    end: end + 1,
  };
}

/** Longest stretch searched for a balanced ")"; past it the first ")" closes the target. */
const balancedSearchLimit = 2048;

/** The ")" that closes a link target from `from`: the balanced one, else the first one. */
function closingParen(scan: Scan, from: number): number {
  const { text } = scan;
  const first = scan.find("link:)", from, (k) => text[k] === ")");
  if (first < 0) return -1;
  let depth = 0;
  const limit = Math.min(text.length, from + balancedSearchLimit);
  for (let k = from; k < limit; k++) {
    const ch = text[k];
    if (ch === "(") depth++;
    else if (ch === ")") {
      if (depth === 0) return k;
      depth--;
    }
  }
  return first;
}

/** A bare http(s) address, or one in angle brackets, linked to itself when it passes the URL check. */
function tryAddress(text: string, i: number, key: number): { node: ReactNode; end: number } | null {
  const angled = text[i] === "<";
  const from = angled ? i + 1 : i;
  if (!text.startsWith("http://", from) && !text.startsWith("https://", from)) return null;
  if (!angled && isWordChar(text[i - 1])) return null;
  let end = from;
  while (end < text.length && !isWhite(text[end]) && text[end] !== "<" && text[end] !== ">") end++;
  if (angled && text[end] !== ">") return null;
  let address = text.slice(from, end);
  if (!angled) {
    for (;;) {
      const last = address.at(-1);
      if (last !== undefined && trailingPunctuation.has(last)) address = address.slice(0, -1);
      else if (last === ")" && !address.includes("(")) address = address.slice(0, -1);
      else break;
    }
  }
  const consumed = angled ? end + 1 : from + address.length;
  const href = checkUrl(address);
  if (href === null) return { node: text.slice(i, consumed), end: consumed };
  return {
    node: (
      <a key={key} className="vn-link" href={href} target="_blank" rel="noopener noreferrer nofollow">
        {address}
      </a>
    ),
    end: consumed,
  };
}
