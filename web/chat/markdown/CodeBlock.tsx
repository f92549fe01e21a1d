import { memo } from "react";
import { useOptionalPlatform } from "../../foundation";
import { codeCopyHandler, copyIconClass } from "./codeCopy";
import { HighlightedCode } from "./HighlightedCode";

export type CodeBlockProps = { lang: string; code: string };

/** A fenced block: its language, a copy button, and the highlighted code. */
export const CodeBlock = memo(function CodeBlock({ lang, code }: CodeBlockProps) {
  const onCopy = codeCopyHandler(useOptionalPlatform());
  return (
    <div className="vn-codeblock">
      <div className="vn-codeblock-head">
        <span className="vn-codeblock-lang">{lang || "texto"}</span>
        <button
          type="button"
          className="vn-codeblock-copy"
          aria-label="Copiar código"
          title="Copiar código"
          onClick={onCopy}
        >
          {/* A mask in the text colour, not an SVG tree: a long thread holds hundreds of these buttons. */}
          <span className={copyIconClass} aria-hidden="true" />
        </button>
      </div>
      <pre className="vn-codeblock-pre">
        <HighlightedCode code={code} lang={lang} />
      </pre>
    </div>
  );
});
