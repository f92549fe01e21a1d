import { fieldCount } from "../settingsData";

/** A labelled text area bound to a draft, with its character count. */
export function SettingsTextField({
  definicao,
  titulo,
  sub,
  rows,
  maxLength,
  limitText,
  placeholder,
  value,
  onChange,
}: {
  definicao: string;
  titulo: string;
  sub: string;
  rows: number;
  maxLength: number;
  limitText: string;
  placeholder: string;
  value: string;
  onChange: (value: string) => void;
}) {
  return (
    <label className="vn-preferences-field" data-definicao={definicao}>
      {titulo}
      <small>{sub}</small>
      <textarea
        rows={rows}
        maxLength={maxLength}
        placeholder={placeholder}
        value={value}
        onChange={(event) => onChange(event.currentTarget.value)}
      />
      <span className="vn-field-count">{fieldCount(value, limitText)}</span>
    </label>
  );
}
