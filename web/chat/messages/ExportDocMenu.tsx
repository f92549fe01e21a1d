import { FileDown } from "lucide-react";
import { useCallback, useRef, useState } from "react";
import { useClickOutside } from "../../foundation";
import { exportFormats, type ExportDocHandler } from "./documentFormats";
import { exportTitle } from "./messageText";

export type ExportDocMenuProps = { text: string; onExportDoc: ExportDocHandler };

/** Turns a reply into a document of the chosen format. */
export function ExportDocMenu({ text, onExportDoc }: ExportDocMenuProps) {
  const [open, setOpen] = useState(false);
  const anchor = useRef<HTMLDivElement>(null);
  const close = useCallback(() => setOpen(false), []);
  useClickOutside(open, close, anchor);
  return (
    <div ref={anchor} className="vn-resp-export">
      <button
        type="button"
        className="vn-action-btn"
        aria-label="Exportar como documento"
        title="Exportar documento"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen((was) => !was)}
      >
        <FileDown size={15} aria-hidden="true" />
      </button>
      {open ? (
        <div className="vn-menu" role="menu" aria-label="Exportar como documento">
          {exportFormats.map(([format, label]) => (
            <button
              key={format}
              type="button"
              role="menuitem"
              onClick={() => {
                setOpen(false);
                onExportDoc(format, exportTitle(text), text);
              }}
            >
              {label}
            </button>
          ))}
        </div>
      ) : null}
    </div>
  );
}
