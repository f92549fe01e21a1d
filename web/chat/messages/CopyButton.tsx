import { Check, Copy } from "lucide-react";
import { useCopyText } from "../useCopyText";

/** Copies the shown text and shows a check mark for a moment. */
export function CopyButton({ text }: { text: string }) {
  const { copied, copy: copyText } = useCopyText();
  const copy = () => copyText(text);

  return (
    <button type="button" className="vn-action-btn" aria-label="Copiar" title="Copiar" onClick={copy}>
      {copied ? <Check size={15} aria-hidden="true" /> : <Copy size={15} aria-hidden="true" />}
    </button>
  );
}
