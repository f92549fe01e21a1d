import { Check, LoaderCircle, Plus } from "lucide-react";
import { authLabels, categoryLabel, type CatalogueEntry } from "./connectorModel";
import { connectorTexts } from "./connectorTexts";
import { ConnectorLogo } from "./ConnectorLogo";

export type CatalogueCardProps = {
  entrada: CatalogueEntry;
  logo: string | undefined;
  ligado: boolean;
  aLigar: boolean;
  onLigar: () => void;
};

export function CatalogueCard({ entrada, logo, ligado, aLigar, onLigar }: CatalogueCardProps) {
  const auth = authLabels[entrada.autenticacao];
  return (
    <li className="vn-lig-cartao">
      <div className="vn-lig-cartao-topo">
        <ConnectorLogo src={logo} titulo={entrada.titulo} />
        <div className="vn-lig-texto">
          <p className="vn-lig-nome">{entrada.titulo}</p>
          <p className="vn-lig-sub">
            {entrada.dominio}
            {auth !== null ? ` · ${auth}` : null}
          </p>
        </div>
      </div>
      {entrada.descricao !== undefined && entrada.descricao !== "" ? (
        <p className="vn-lig-descricao">{entrada.descricao}</p>
      ) : null}
      <div className="vn-lig-cartao-fundo">
        <span className="vn-lig-categoria">{categoryLabel(entrada.categoria)}</span>
        {ligado ? (
          <span className="vn-lig-estado">
            <Check size={14} aria-hidden="true" />
            {connectorTexts.cardConnected}
          </span>
        ) : (
          <button
            type="button"
            className="vn-lig-ligar"
            aria-label={connectorTexts.connectName(entrada.titulo)}
            disabled={aLigar}
            onClick={onLigar}
          >
            {aLigar ? (
              <LoaderCircle className="vn-def-roda" size={14} aria-hidden="true" />
            ) : (
              <Plus size={14} aria-hidden="true" />
            )}
            {connectorTexts.connect}
          </button>
        )}
      </div>
    </li>
  );
}
