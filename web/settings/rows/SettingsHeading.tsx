export function SettingsHeading({ subtitle }: { subtitle: string }) {
  return (
    <div className="vn-preferences-heading">
      <p>{subtitle}</p>
    </div>
  );
}
