import { memo, useContext } from "react";
import { BoundedCache } from "./boundedCache";
import { fenceWord, highlightLanguage } from "./codeLanguages";
import { highlightLibrary } from "./highlightLibrary";
import { parseHighlightHtml, renderHighlight, type HighlightNode } from "./highlightTree";
import { useLazyLibrary } from "./lazyLibrary";
import { TypesetContext } from "./typesetContext";
import { useTypesetTurn } from "./useTypesetTurn";

const highlighted = new BoundedCache<HighlightNode[] | null>(200);

export type HighlightedCodeProps = { code: string; lang: string };

/**
 * The code element of a fenced block, highlighted once highlight.js is loaded and knows the language; in a message
 * far from the view, once it nears it.
 */
export const HighlightedCode = memo(function HighlightedCode({ code, lang }: HighlightedCodeProps) {
  const language = highlightLanguage(lang);
  const library = useLazyLibrary(highlightLibrary, language !== null);
  const near = useContext(TypesetContext);
  const key = `${language ?? ""}\u0000${code}`;
  // Highlighting waits for the block's turn; what was highlighted once is shown at once.
  const turn = useTypesetTurn(near && language !== null && library !== null && !highlighted.has(key));
  let tree: HighlightNode[] | null = null;
  if (language !== null && library !== null) {
    tree =
      near && turn
        ? highlighted.getOrCompute(key, () => {
            const html = library.realcarHtml(code, language);
            return html === null ? null : parseHighlightHtml(html);
          })
        : (highlighted.get(key) ?? null);
  }
  return <code data-linguagem={language ?? (fenceWord(lang) || undefined)}>{tree ? renderHighlight(tree) : code}</code>;
});
