import type { KatexOptions } from "katex";
import { BoundedCache } from "./boundedCache";
import { compactMarkup } from "./compactMarkup";
import type { Katex } from "./katexLibrary";

/**
 * Each formula's markup inline and as a display, under the formula itself: a key joined from the mode and the TeX
 * would be one more copy of every formula.
 */
const typeset = new BoundedCache<{ inline?: string | null; bloco?: string | null }>(500);

// Binomials are written in the C notation.
const binomial = "{}^{#1}C_{#2}";

function options(displayMode: boolean): KatexOptions {
  return {
    throwOnError: false,
    strict: "ignore",
    trust: false,
    output: "htmlAndMathml",
    maxSize: 30,
    maxExpand: 1000,
    errorColor: "var(--destructive)",
    displayMode,
    // A fresh object each time: a formula's \gdef must not leak into the next one.
    macros: { "\\binom": binomial, "\\dbinom": binomial, "\\tbinom": binomial },
  };
}

/**
 * Longer formulas are shown as their source: KaTeX writes some 90 characters of markup per character of the
 * formula, and a page that lays out megabytes of it freezes for seconds.
 */
export const maxTypesetChars = 5000;

/** The cached answer of `typesetMath`, or undefined when the formula was not typeset yet. */
export function typesetMathCached(tex: string, bloco: boolean): string | null | undefined {
  if (tex.length > maxTypesetChars) return null;
  const entry = typeset.get(tex);
  return bloco ? entry?.bloco : entry?.inline;
}

/** KaTeX's HTML for the formula, or null when it cannot be typeset or is too long to; both are cached. */
export function typesetMath(library: Katex, tex: string, bloco: boolean): string | null {
  const cached = typesetMathCached(tex, bloco);
  if (cached !== undefined) return cached;
  let html: string | null;
  try {
    // KaTeX joins its markup from many small pieces; the cache keeps it flat, not as a tree of them, and narrow.
    html = compactMarkup(library.renderToString(tex, options(bloco)));
  } catch {
    html = null;
  }
  const entry = typeset.get(tex) ?? {};
  if (bloco) entry.bloco = html;
  else entry.inline = html;
  typeset.set(tex, entry);
  return html;
}
