import { ArrowUpRight } from "lucide-react";

/** A whole row that opens a page outside the app. */
export function SettingsLinkRow({
  definicao,
  titulo,
  sub,
  onClick,
}: {
  definicao: string;
  titulo: string;
  sub: string;
  onClick: () => void;
}) {
  return (
    <button type="button" className="vn-preference-row vn-def-linha" data-definicao={definicao} onClick={onClick}>
      <span>
        <strong>{titulo}</strong>
        <small>{sub}</small>
      </span>
      <ArrowUpRight size={16} aria-hidden="true" />
    </button>
  );
}
