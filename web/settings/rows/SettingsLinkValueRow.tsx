/** A whole row that leads elsewhere, with its value and a chevron. */
export function SettingsLinkValueRow({
  definicao,
  titulo,
  valor,
  onClick,
}: {
  definicao: string;
  titulo: string;
  valor: string;
  onClick: () => void;
}) {
  return (
    <button type="button" className="vn-preference-row vn-def-linha" data-definicao={definicao} onClick={onClick}>
      <span>
        <strong>{titulo}</strong>
      </span>
      <span className="vn-preference-value">{valor} ›</span>
    </button>
  );
}
