import { Download } from "lucide-react";
import { MenuItem, useMenu, usePlatform } from "../../foundation";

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
  const menu = useMenu();

  return (
    <div className="vn-export">
      <button {...menu.triggerProps} type="button" className="vn-export-btn" title="Exportar">
        <Download size={16} aria-hidden="true" />
        <span className="vn-sr-only">Exportar</span>
      </button>
      {menu.open ? (
        <div {...menu.menuProps} className="vn-popover vn-menu" aria-label="Exportar">
          {formats.map(({ format, label }) => (
            <MenuItem
              key={format}
              onClick={() => menu.choose(() => platform.download(conversationExportPath(conversationId, format)))}
            >
              {label}
            </MenuItem>
          ))}
        </div>
      ) : null}
    </div>
  );
}
