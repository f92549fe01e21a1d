import { memo } from "react";
import { useCopyText } from "../useCopyText";
import { HighlightedCode } from "./HighlightedCode";

export type CodeBlockProps = { lang: string; code: string };

/** A fenced block: its language, a copy button, and the highlighted code. */
export const CodeBlock = memo(function CodeBlock({ lang, code }: CodeBlockProps) {
  const { copied, copy: copyText } = useCopyText();
  const copy = () => copyText(code);

  return (
    <div className="vn-codeblock">
      <div className="vn-codeblock-head">
        <span className="vn-codeblock-lang">{lang || "texto"}</span>
        <button
          type="button"
          className="vn-codeblock-copy"
          aria-label="Copiar código"
          title="Copiar código"
          onClick={copy}
        >
          {/* A mask in the text colour, not an SVG tree: a long thread holds hundreds of these buttons. */}
          <span
            className={copied ? "lucide lucide-check vn-i vn-i-check" : "lucide lucide-copy vn-i vn-i-copy"}
            aria-hidden="true"
          />
        </button>
      </div>
      <pre className="vn-codeblock-pre">
        <HighlightedCode code={code} lang={lang} />
      </pre>
    </div>
  );
});
