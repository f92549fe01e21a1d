import { MenuItem } from "../../foundation";
import { ActionMenu } from "./ActionMenu";
import { exportFormats, type ExportDocHandler } from "./documentFormats";
import { exportTitle } from "./messageText";

export type ExportDocMenuProps = { text: string; onExportDoc: ExportDocHandler };

/** Turns a reply into a document of the chosen format. */
export function ExportDocMenu({ text, onExportDoc }: ExportDocMenuProps) {
  return (
    <ActionMenu
      className="vn-resp-export"
      icon="vn-i-export"
      label="Exportar como documento"
      title="Exportar documento"
      menuLabel="Exportar como documento"
      items={(choose) =>
        exportFormats.map(([format, label]) => (
          <MenuItem key={format} onClick={() => choose(() => onExportDoc(format, exportTitle(text), text))}>
            {label}
          </MenuItem>
        ))
      }
    />
  );
}
