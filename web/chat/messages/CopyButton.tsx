import { Check, Copy } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useOptionalPlatform } from "../../foundation";

const copiedMs = 1500;

/** Copies the shown text and shows a check mark for a moment. */
export function CopyButton({ text }: { text: string }) {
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
    const write = platform ? platform.copyText(text) : navigator.clipboard?.writeText(text);
    if (!write) return;
    write.then(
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
    <button type="button" className="vn-action-btn" aria-label="Copiar" title="Copiar" onClick={copy}>
      {copied ? <Check size={15} aria-hidden="true" /> : <Copy size={15} aria-hidden="true" />}
    </button>
  );
}
