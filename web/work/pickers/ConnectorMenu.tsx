import { Check } from "lucide-react";
import { MenuItem } from "../../foundation";
import type { WorkConnector } from "../records";
import { ConnectorErrorMark, ConnectorLogo } from "./ConnectorLogo";
import { connectorName } from "./connectorName";
import { connectedOnly, isSelected, toggleConnector } from "./connectorSelection";
import { pickerTexts } from "./pickerTexts";

export type ConnectorMenuProps = {
  conectores: readonly WorkConnector[];
  /** Connector ids, or null for every connected one. */
  selecionados: readonly string[] | null;
  onChange: (selecionados: string[] | null) => void;
};

/** The connector choice as check items of the composer's "+" menu; the menu stays open between toggles. */
export function ConnectorMenu({ conectores, selecionados, onChange }: ConnectorMenuProps) {
  const connected = connectedOnly(conectores);
  if (connected.length === 0) return null;
  return (
    <div className="vn-plus-group" role="group" aria-label={pickerTexts.connectorsGroup(pickerTexts.connectors)}>
      <div className="vn-plus-label" aria-hidden="true">
        {pickerTexts.connectors}
      </div>
      {connected.map((connector) => {
        const chosen = isSelected(selecionados, connector.id);
        const name = connectorName(connector);
        return (
          <MenuItem
            key={connector.id}
            role="menuitemcheckbox"
            aria-checked={chosen}
            className="vn-plus-item"
            title={connector.erro ? pickerTexts.failedTip(name, connector.erro) : undefined}
            onClick={() => onChange(toggleConnector(conectores, selecionados, connector.id))}
          >
            <ConnectorLogo connector={connector} size={16} className="vn-plus-logo" />
            <span>{name}</span>
            {connector.erro ? <ConnectorErrorMark className="vn-plus-warn" /> : null}
            <span className="vn-plus-check" aria-hidden="true">
              {chosen ? <Check size={14} /> : null}
            </span>
          </MenuItem>
        );
      })}
    </div>
  );
}
