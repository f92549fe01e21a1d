import { memo, useContext } from "react";
import { BoundedCache } from "./boundedCache";
import { fenceWord, highlightLanguage } from "./codeLanguages";
import { compactMarkup } from "./compactMarkup";
import { highlightLibrary, type RealcarHtml } from "./highlightLibrary";
import { highlightMarkup, parseHighlightHtml } from "./highlightTree";
import { useLazyLibrary } from "./lazyLibrary";
import { TypesetContext } from "./typesetContext";
import { TypesetTurnsContext } from "./typesetTurns";
import { useTypesetTurn } from "./useTypesetTurn";

/**
 * Each block's highlighted markup, or null where it could not be highlighted, under the code itself: a key joined
 * from the language and the code would be one more copy of every block's code.
 */
const highlighted = new BoundedCache<{ language: string; markup: string | null }>(200);

/** The cached markup of the code in that language, or undefined when it was not highlighted yet. */
function cachedMarkup(code: string, language: string): string | null | undefined {
  const entry = highlighted.get(code);
  return entry?.language === language ? entry.markup : undefined;
}

function highlight(library: { realcarHtml: RealcarHtml }, code: string, language: string): string | null {
  const cached = cachedMarkup(code, language);
  if (cached !== undefined) return cached;
  const markup = markupOf(library.realcarHtml, code, language);
  highlighted.set(code, { language, markup });
  return markup;
}

export type HighlightedCodeProps = { code: string; lang: string };

function markupOf(realcarHtml: RealcarHtml, code: string, language: string): string | null {
  const html = realcarHtml(code, language);
  const markup = html === null ? null : highlightMarkup(parseHighlightHtml(html));
  return markup === null ? null : compactMarkup(markup);
}

/**
 * The code element: the code as text, or its highlighted markup, one element however many spans it holds (a long
 * reply has thousands of them).
 */
function codeElement(word: string | undefined, code: string, markup: string | null) {
  if (markup === null) return <code data-linguagem={word}>{code}</code>;
  return <code data-linguagem={word} dangerouslySetInnerHTML={{ __html: markup }} />;
}

/**
 * The code element of a fenced block, highlighted once highlight.js is loaded and knows the language; in a message
 * far from the view, once it nears it. A block keeps no state of its own but while it waits for the library or for
 * its turn to be highlighted.
 */
export const HighlightedCode = memo(function HighlightedCode({ code, lang }: HighlightedCodeProps) {
  const language = highlightLanguage(lang);
  const near = useContext(TypesetContext);
  const turns = useContext(TypesetTurnsContext);
  const word = language ?? (fenceWord(lang) || undefined);
  if (language === null) return codeElement(word, code, null);
  const library = highlightLibrary.current();
  if (library !== null) {
    // Far from the view it stays plain, even when highlighted before; the view nearing renders it again.
    if (!near) return codeElement(word, code, null);
    const cached = cachedMarkup(code, language);
    if (cached !== undefined) return codeElement(word, code, cached);
    if (turns === null) return codeElement(word, code, highlight(library, code, language));
  }
  return <WaitingCode code={code} language={language} word={word} />;
});

function WaitingCode({ code, language, word }: { code: string; language: string; word: string | undefined }) {
  const library = useLazyLibrary(highlightLibrary, true);
  const near = useContext(TypesetContext);
  const ready = library !== null && near;
  // Highlighting waits for the block's turn; what was highlighted once is shown at once.
  const turn = useTypesetTurn(ready && cachedMarkup(code, language) === undefined);
  let markup: string | null = null;
  if (ready) markup = turn ? highlight(library, code, language) : (cachedMarkup(code, language) ?? null);
  return codeElement(word, code, markup);
}
