import { Plug, ShieldAlert } from "lucide-react";
import type { ConnectorCall } from "../records";
import type { RiskLevel } from "../riskLevel";
import { connectorTexts, maskedNote, riskLabels } from "./cardTexts";
import { MaskedJsonView } from "./MaskedJsonView";

export type ConnectorCallViewProps = { conector: ConnectorCall; risco?: RiskLevel };

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

/** A pending connector call: its server, tool and masked arguments. */
export function ConnectorCallView({ conector, risco }: ConnectorCallViewProps) {
  const curated = conector.curado === true;
  const riskLabel = risco ? riskLabels[risco] : undefined;
  const masked = typeof conector.mascarados === "number" ? conector.mascarados : 0;
  return (
    <div className="vn-work-mcp">
      <div className="vn-work-mcp-head">
        <Plug size={14} aria-hidden="true" />
        <strong>{text(conector.servidor)}</strong>
        <span className="vn-work-pill" data-curado={curated ? "true" : "false"}>
          {curated ? connectorTexts.curated : connectorTexts.custom}
        </span>
        {riskLabel ? (
          <span className="vn-work-pill" data-risco={risco}>
            {riskLabel}
          </span>
        ) : null}
      </div>
      <p className="vn-work-mcp-tool">
        {connectorTexts.tool}
        <code>{text(conector.ferramenta)}</code>
      </p>
      <MaskedJsonView json={text(conector.argumentos)} />
      {masked > 0 ? (
        <p className="vn-work-mcp-note">
          <ShieldAlert size={13} aria-hidden="true" />
          <span>{maskedNote(masked)}</span>
        </p>
      ) : null}
    </div>
  );
}
