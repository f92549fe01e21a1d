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

/** Each block's highlighted markup, or null where it could not be highlighted. */
const highlighted = new BoundedCache<string | null>(200);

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
  const key = `${language}\u0000${code}`;
  if (library !== null) {
    if (highlighted.has(key) || (near && turns === null)) {
      return codeElement(
        word,
        code,
        highlighted.getOrCompute(key, () => markupOf(library.realcarHtml, code, language)),
      );
    }
    // Far from the view it stays plain; the view nearing renders it again.
    if (!near) return codeElement(word, code, null);
  }
  return <WaitingCode code={code} language={language} word={word} />;
});

function WaitingCode({ code, language, word }: { code: string; language: string; word: string | undefined }) {
  const library = useLazyLibrary(highlightLibrary, true);
  const near = useContext(TypesetContext);
  const key = `${language}\u0000${code}`;
  // Highlighting waits for the block's turn; what was highlighted once is shown at once.
  const turn = useTypesetTurn(near && library !== null && !highlighted.has(key));
  let markup: string | null = null;
  if (library !== null) {
    markup =
      near && turn
        ? highlighted.getOrCompute(key, () => markupOf(library.realcarHtml, code, language))
        : (highlighted.get(key) ?? null);
  }
  return codeElement(word, code, markup);
}
