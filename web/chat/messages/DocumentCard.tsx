import { Download, FileText } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import type { DocumentOffer } from "../replyMarkers";
import { documentFormatLabels } from "./documentFormats";

const workingMs = 2500;

export type DocumentCardProps = { doc: DocumentOffer; onOpen?: () => void };

/** A reply's offer of a document: a press asks for it; the card rests while it is being made. */
export function DocumentCard({ doc, onOpen }: DocumentCardProps) {
  const [working, setWorking] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );
  const label = documentFormatLabels[doc.format];
  return (
    <button
      type="button"
      className="vn-doc-card"
      title="Descarregar"
      disabled={!onOpen || working}
      onClick={() => {
        if (!onOpen) return;
        setWorking(true);
        timer.current = setTimeout(() => {
          timer.current = null;
          setWorking(false);
        }, workingMs);
        onOpen();
      }}
    >
      <span className="vn-doc-icon" aria-hidden="true">
        <FileText size={18} />
      </span>
      <span className="vn-doc-info">
        <span className="vn-doc-title">{doc.title}</span>
        <span className="vn-doc-sub">{`${label} · ${working ? "a gerar…" : "toca para descarregar"}`}</span>
      </span>
      <Download size={16} className="vn-doc-dl" aria-hidden="true" />
    </button>
  );
}
