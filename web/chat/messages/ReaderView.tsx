import { useState } from "react";
import { ReaderText } from "./ReaderText";
import { ThreadModal } from "./ThreadModal";

/** A calm reading view of a reply. */
export function ReaderView({ text }: { text: string }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button
        type="button"
        className="vn-action-btn vn-i vn-i-reader"
        aria-label="Vista de leitura"
        title="Vista de leitura"
        onClick={() => setOpen(true)}
      />
      {open ? (
        <ThreadModal title="Vista de leitura" className="vn-reader" onClose={() => setOpen(false)}>
          <ReaderText text={text} />
        </ThreadModal>
      ) : null}
    </>
  );
}
