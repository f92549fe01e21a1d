import { LoaderCircle } from "lucide-react";
import { useState, type SyntheticEvent } from "react";
import type { FocusTarget } from "../../foundation";
import type { CatalogueEntry } from "./connectorModel";
import { connectorTexts } from "./connectorTexts";
import { ConnectorLogo } from "./ConnectorLogo";
import { ConnectorModal } from "./ConnectorModal";

export type KeyRequest = { entrada: CatalogueEntry; cabecalho: string; dica?: string | undefined };

export type ApiKeyDialogProps = {
  pedido: KeyRequest;
  logo: string | undefined;
  ocupado: boolean;
  onFechar: () => void;
  onLigar: (chave: string) => void;
  /** Where the focus goes as the dialog closes when the card's button lost it while the key was being asked for. */
  fallbackFocus?: (() => FocusTarget) | undefined;
};

/** Asks for the API key a catalogue entry needs; it stays open until the service takes the key. */
export function ApiKeyDialog({ pedido, logo, ocupado, onFechar, onLigar, fallbackFocus }: ApiKeyDialogProps) {
  const [chave, setChave] = useState("");
  const trimmed = chave.trim();
  const submit = (event: SyntheticEvent) => {
    event.preventDefault();
    if (trimmed === "" || ocupado) return;
    onLigar(trimmed);
  };
  return (
    <ConnectorModal
      titulo={
        <span className="vn-lig-modal-titulo">
          <ConnectorLogo src={logo} titulo={pedido.entrada.titulo} tamanho={28} />
          {connectorTexts.connectName(pedido.entrada.titulo)}
        </span>
      }
      onFechar={onFechar}
      fallbackFocus={fallbackFocus}
    >
      <form className="vn-lig-form" onSubmit={submit}>
        <p>{connectorTexts.keyText(pedido.entrada.dominio)}</p>
        {pedido.dica !== undefined ? <p className="vn-lig-dica">{pedido.dica}</p> : null}
        <label className="vn-lig-campo">
          <span>{connectorTexts.keyLabel(pedido.cabecalho)}</span>
          <input
            type="password"
            value={chave}
            autoComplete="off"
            placeholder={connectorTexts.keyPlaceholder}
            autoFocus
            onChange={(event) => setChave(event.currentTarget.value)}
          />
        </label>
        <div className="vn-lig-acoes">
          <button type="button" className="vn-lig-botao" onClick={onFechar}>
            {connectorTexts.cancel}
          </button>
          <button type="submit" className="vn-lig-ligar" disabled={trimmed === "" || ocupado}>
            {ocupado ? <LoaderCircle className="vn-def-roda" size={14} aria-hidden="true" /> : null}
            {connectorTexts.connect}
          </button>
        </div>
      </form>
    </ConnectorModal>
  );
}
