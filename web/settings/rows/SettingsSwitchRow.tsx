/** A row whose control is an on/off switch: the whole row is the label of the checkbox. */
export function SettingsSwitchRow({
  definicao,
  titulo,
  sub,
  checked,
  disabled = false,
  onChange,
}: {
  definicao: string;
  titulo: string;
  sub: string;
  checked: boolean;
  disabled?: boolean;
  onChange: (checked: boolean) => void;
}) {
  return (
    <label className="vn-preference-row" data-definicao={definicao}>
      <span>
        <strong>{titulo}</strong>
        <small>{sub}</small>
      </span>
      <input
        type="checkbox"
        role="switch"
        checked={checked}
        disabled={disabled}
        onChange={(event) => onChange(event.currentTarget.checked)}
      />
    </label>
  );
}
