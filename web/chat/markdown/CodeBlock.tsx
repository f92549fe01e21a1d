import { Check, Copy } from "lucide-react";
import { memo, useEffect, useRef, useState } from "react";
import { useOptionalPlatform } from "../../foundation";
import { HighlightedCode } from "./HighlightedCode";

const copiedMs = 1500;

export type CodeBlockProps = { lang: string; code: string };

/** A fenced block: its language, a copy button, and the highlighted code. */
export const CodeBlock = memo(function CodeBlock({ lang, code }: CodeBlockProps) {
  // Model text also shows outside the chat's providers; there the browser's clipboard serves.
  const platform = useOptionalPlatform();
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );

  const copy = () => {
    const write = async () => {
      if (platform) return platform.copyText(code);
      if (!navigator.clipboard) throw new Error("clipboard");
      return navigator.clipboard.writeText(code);
    };
    write().then(
      () => {
        if (timer.current !== null) clearTimeout(timer.current);
        setCopied(true);
        timer.current = setTimeout(() => {
          timer.current = null;
          setCopied(false);
        }, copiedMs);
      },
      () => undefined,
    );
  };

  return (
    <div className="vn-codeblock">
      <div className="vn-codeblock-head">
        <span className="vn-codeblock-lang">{lang || "texto"}</span>
        <button type="button" className="vn-codeblock-copy" aria-label="Copiar código" title="Copiar código" onClick={copy}>
          {copied ? <Check size={14} aria-hidden="true" /> : <Copy size={14} aria-hidden="true" />}
        </button>
      </div>
      <pre className="vn-codeblock-pre">
        <HighlightedCode code={code} lang={lang} />
      </pre>
    </div>
  );
});
