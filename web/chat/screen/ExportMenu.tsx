import { Download } from "lucide-react";
import { useCallback, useRef, useState } from "react";
import { useClickOutside, usePlatform } from "../../foundation";

const formats = [
  { format: "pdf", label: "Documento (.pdf)" },
  { format: "md", label: "Markdown (.md)" },
  { format: "json", label: "JSON (.json)" },
] as const;

export function conversationExportPath(conversationId: string, format: string): string {
  return `/api/conversations/${encodeURIComponent(conversationId)}/export?format=${format}`;
}

/** The header's export button: the conversation as a PDF, Markdown or JSON file, fetched and saved by the platform. */
export function ExportMenu({ conversationId }: { conversationId: string }) {
  const platform = usePlatform();
  const [open, setOpen] = useState(false);
  const containerRef = useRef<HTMLDivElement>(null);
  const close = useCallback(() => setOpen(false), []);
  useClickOutside(open, close, containerRef);

  return (
    <div className="vn-export" ref={containerRef}>
      <button
        type="button"
        className="vn-export-btn"
        title="Exportar"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen((was) => !was)}
      >
        <Download size={16} aria-hidden="true" />
        <span className="vn-sr-only">Exportar</span>
      </button>
      {open ? (
        <div className="vn-menu" role="menu" aria-label="Exportar">
          {formats.map(({ format, label }) => (
            <button
              key={format}
              type="button"
              role="menuitem"
              onClick={() => {
                close();
                platform.download(conversationExportPath(conversationId, format));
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
