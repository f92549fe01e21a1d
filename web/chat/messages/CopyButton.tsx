import { useCopyText } from "../useCopyText";

/** Copies the shown text and shows a check mark for a moment. */
export function CopyButton({ text }: { text: string }) {
  const { copied, copy: copyText } = useCopyText();
  const copy = () => copyText(text);

  return (
    <button
      type="button"
      className={copied ? "vn-action-btn vn-i vn-i-check" : "vn-action-btn vn-i vn-i-copy"}
      aria-label="Copiar"
      title="Copiar"
      onClick={copy}
    />
  );
}
