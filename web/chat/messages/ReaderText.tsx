import { useRef } from "react";
import { useScrollAnchor } from "../../foundation";
import { MarkdownView } from "../markdown/MarkdownView";

/** The reader view's scrolling text, which keeps the reader's place as its formulas and code are typeset. */
export function ReaderText({ text }: { text: string }) {
  const body = useRef<HTMLDivElement>(null);
  useScrollAnchor(body);
  return (
    <div className="vn-modal-body vn-reader-body" ref={body}>
      <MarkdownView text={text} />
    </div>
  );
}
