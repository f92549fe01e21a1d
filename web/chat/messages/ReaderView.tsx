import { BookOpen } from "lucide-react";
import { useState } from "react";
import { MarkdownView } from "../markdown/MarkdownView";
import { ThreadModal } from "./ThreadModal";

/** A calm reading view of a reply. */
export function ReaderView({ text }: { text: string }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button
        type="button"
        className="vn-action-btn"
        aria-label="Vista de leitura"
        title="Vista de leitura"
        onClick={() => setOpen(true)}
      >
        <BookOpen size={15} aria-hidden="true" />
      </button>
      {open ? (
        <ThreadModal title="Vista de leitura" className="vn-reader" onClose={() => setOpen(false)}>
          <div className="vn-modal-body vn-reader-body">
            <MarkdownView text={text} />
          </div>
        </ThreadModal>
      ) : null}
    </>
  );
}
