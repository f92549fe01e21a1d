import { MenuItem, useMenu } from "../../foundation";
import { exportFormats, type ExportDocHandler } from "./documentFormats";
import { exportTitle } from "./messageText";

export type ExportDocMenuProps = { text: string; onExportDoc: ExportDocHandler };

/** Turns a reply into a document of the chosen format. */
export function ExportDocMenu({ text, onExportDoc }: ExportDocMenuProps) {
  const menu = useMenu();
  return (
    <div className="vn-resp-export">
      <button
        {...menu.triggerProps}
        type="button"
        className="vn-action-btn vn-i vn-i-export"
        aria-label="Exportar como documento"
        title="Exportar documento"
      />
      {menu.open ? (
        <div {...menu.menuProps} className="vn-popover vn-menu" aria-label="Exportar como documento">
          {exportFormats.map(([format, label]) => (
            <MenuItem
              key={format}
              onClick={() => {
                menu.close();
                onExportDoc(format, exportTitle(text), text);
              }}
            >
              {label}
            </MenuItem>
          ))}
        </div>
      ) : null}
    </div>
  );
}
