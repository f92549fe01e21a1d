import { memo, type MouseEventHandler } from "react";
import { useOptionalPlatform } from "../../foundation";
import { codeCopyHandler, copyIconClass } from "./codeCopy";
import { HighlightedCode } from "./HighlightedCode";

/**
 * A fenced block: its language, a copy button, and the highlighted code. Elements of its block, not a component of
 * its own: `onCopy` is the one handler of every code block (see `codeCopyHandler`).
 */
export function codeBlock(lang: string, code: string, onCopy: MouseEventHandler<HTMLButtonElement>, key?: number) {
  return (
    <div key={key} className="vn-codeblock">
      <div className="vn-codeblock-head">
        <span className="vn-codeblock-lang">{lang || "texto"}</span>
        <button
          type="button"
          className="vn-codeblock-copy"
          aria-label="Copiar código"
          title="Copiar código"
          onClick={onCopy}
        >
          {/* A glyph of the icon font in the text colour, not an SVG tree: a long thread holds hundreds of these. */}
          <span className={copyIconClass} aria-hidden="true" />
        </button>
      </div>
      <pre className="vn-codeblock-pre">
        <HighlightedCode code={code} lang={lang} />
      </pre>
    </div>
  );
}

export type CodeBlockProps = { lang: string; code: string };

/** A fenced block on its own, outside a Markdown text. */
export const CodeBlock = memo(function CodeBlock({ lang, code }: CodeBlockProps) {
  return codeBlock(lang, code, codeCopyHandler(useOptionalPlatform()));
});
