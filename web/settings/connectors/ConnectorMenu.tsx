import { Ellipsis, RefreshCw, Trash2 } from "lucide-react";
import { MenuItem, useMenu } from "../../foundation";
import { connectorTexts } from "./connectorTexts";

/** The options of one connected server: test it, or remove it. */
export function ConnectorMenu({
  titulo,
  onTestar,
  onRetirar,
}: {
  titulo: string;
  onTestar: () => void;
  onRetirar: () => void;
}) {
  // The menu keeps Escape to itself, so the settings dialog and the row's tools panel stay open.
  const menu = useMenu();
  const { choose } = menu;
  return (
    <div className="vn-lig-menu-ancora">
      <button
        {...menu.triggerProps}
        type="button"
        className="vn-lig-icone"
        aria-label={connectorTexts.moreOptions(titulo)}
      >
        <Ellipsis size={16} aria-hidden="true" />
      </button>
      {menu.open ? (
        <div {...menu.menuProps} className="vn-popover vn-lig-menu" aria-label={connectorTexts.moreOptions(titulo)}>
          <MenuItem onClick={() => choose(onTestar)}>
            <RefreshCw size={14} aria-hidden="true" />
            {connectorTexts.test}
          </MenuItem>
          <MenuItem className="vn-lig-perigo" onClick={() => choose(onRetirar)}>
            <Trash2 size={14} aria-hidden="true" />
            {connectorTexts.remove}
          </MenuItem>
        </div>
      ) : null}
    </div>
  );
}
