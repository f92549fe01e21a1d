import type { WorkConnector } from "../records";
import { ConnectorErrorMark, ConnectorLogo } from "./ConnectorLogo";
import { connectorName } from "./connectorName";
import { chosenCount, connectedOnly, isSelected, toggleConnector } from "./connectorSelection";
import { pickerTexts } from "./pickerTexts";

export type ConnectorChipsProps = {
  conectores: readonly WorkConnector[];
  /** Connector ids, or null for every connected one. */
  selecionados: readonly string[] | null;
  onChange: (selecionados: string[] | null) => void;
  rotulo?: string;
  disabled?: boolean;
};

function chipTitle(connector: WorkConnector, chosen: boolean): string {
  const name = connectorName(connector);
  if (connector.erro) return pickerTexts.failedTip(name, connector.erro);
  return chosen ? pickerTexts.usesTip(name) : pickerTexts.skipsTip(name);
}

/** The connected connectors as toggle chips: which of them the task may use. */
export function ConnectorChips({
  conectores,
  selecionados,
  onChange,
  rotulo = pickerTexts.connectors,
  disabled = false,
}: ConnectorChipsProps) {
  const connected = connectedOnly(conectores);
  if (connected.length === 0) return null;
  return (
    <div className="vn-work-connectors" role="group" aria-label={pickerTexts.connectorsGroup(rotulo)}>
      <span className="vn-work-connectors-label">
        {rotulo}
        <span className="vn-sr-only">
          {pickerTexts.chosen(chosenCount(conectores, selecionados), connected.length)}
        </span>
      </span>
      {connected.map((connector) => {
        const chosen = isSelected(selecionados, connector.id);
        return (
          <button
            key={connector.id}
            type="button"
            className="vn-work-connector-chip"
            aria-pressed={chosen}
            title={chipTitle(connector, chosen)}
            disabled={disabled}
            onClick={() => onChange(toggleConnector(conectores, selecionados, connector.id))}
          >
            <ConnectorLogo connector={connector} size={14} className="vn-work-connector-logo" />
            <span>{connectorName(connector)}</span>
            {connector.erro ? <ConnectorErrorMark className="vn-work-connector-erro" /> : null}
          </button>
        );
      })}
    </div>
  );
}
