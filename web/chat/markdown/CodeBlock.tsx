import { Check, Copy } from "lucide-react";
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
          {copied ? <Check size={14} aria-hidden="true" /> : <Copy size={14} aria-hidden="true" />}
        </button>
      </div>
      <pre className="vn-codeblock-pre">
        <HighlightedCode code={code} lang={lang} />
      </pre>
    </div>
  );
});
