/** One password input of the account panel, labelled by its placeholder. */
export function PasswordField({
  label,
  value,
  onChange,
  autoComplete,
  minLength,
  maxLength,
}: {
  label: string;
  value: string;
  onChange: (value: string) => void;
  autoComplete: "current-password" | "new-password";
  minLength?: number;
  maxLength?: number;
}) {
  return (
    <input
      type="password"
      className="vn-settings-input"
      placeholder={label}
      aria-label={label}
      autoComplete={autoComplete}
      minLength={minLength}
      maxLength={maxLength}
      value={value}
      onChange={(event) => onChange(event.currentTarget.value)}
    />
  );
}
