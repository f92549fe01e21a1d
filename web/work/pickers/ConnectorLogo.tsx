import { Plug, TriangleAlert } from "lucide-react";
import type { WorkConnector } from "../records";
import { pickerTexts } from "./pickerTexts";

/** A connector's logo, or a plug where it has none. */
export function ConnectorLogo({ connector, size }: { connector: WorkConnector; size: number }) {
  if (connector.logo)
    return <img className="vn-work-connector-logo" src={connector.logo} width={size} height={size} alt="" />;
  return <Plug size={size} aria-hidden="true" />;
}

/** The mark of a connector whose last test failed. */
export function ConnectorErrorMark() {
  return (
    <span className="vn-work-connector-erro" role="img" aria-label={pickerTexts.withError}>
      <TriangleAlert size={12} aria-hidden="true" />
    </span>
  );
}
