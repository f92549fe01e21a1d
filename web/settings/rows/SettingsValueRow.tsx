export function SettingsValueRow({ label, value }: { label: string; value: string }) {
  return (
    <div className="vn-preference-row">
      <span>
        <strong>{label}</strong>
      </span>
      <span className="vn-preference-value">{value}</span>
    </div>
  );
}
