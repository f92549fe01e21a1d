import { memo } from "react";
import { BoundedCache } from "./boundedCache";
import { fenceWord, highlightLanguage } from "./codeLanguages";
import { highlightLibrary } from "./highlightLibrary";
import { parseHighlightHtml, renderHighlight, type HighlightNode } from "./highlightTree";
import { useLazyLibrary } from "./lazyLibrary";

const highlighted = new BoundedCache<HighlightNode[] | null>(200);

export type HighlightedCodeProps = { code: string; lang: string };

/** The code element of a fenced block, highlighted once highlight.js is loaded and knows the language. */
export const HighlightedCode = memo(function HighlightedCode({ code, lang }: HighlightedCodeProps) {
  const language = highlightLanguage(lang);
  const library = useLazyLibrary(highlightLibrary, language !== null);
  const tree =
    language !== null && library !== null
      ? highlighted.getOrCompute(`${language}\u0000${code}`, () => {
          const html = library.realcarHtml(code, language);
          return html === null ? null : parseHighlightHtml(html);
        })
      : null;
  return <code data-linguagem={language ?? (fenceWord(lang) || undefined)}>{tree ? renderHighlight(tree) : code}</code>;
});
