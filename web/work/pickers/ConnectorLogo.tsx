import { Plug, TriangleAlert } from "lucide-react";
import type { WorkConnector } from "../records";
import { pickerTexts } from "./pickerTexts";

/** A connector's logo, or a plug where it has none. */
export function ConnectorLogo({
  connector,
  size,
  className,
}: {
  connector: WorkConnector;
  size: number;
  className: string;
}) {
  if (connector.logo) return <img className={className} src={connector.logo} width={size} height={size} alt="" />;
  return <Plug size={size} aria-hidden="true" />;
}

/** The mark of a connector whose last test failed. */
export function ConnectorErrorMark({ className }: { className: string }) {
  return (
    <span className={className} role="img" aria-label={pickerTexts.withError}>
      <TriangleAlert size={12} aria-hidden="true" />
    </span>
  );
}
