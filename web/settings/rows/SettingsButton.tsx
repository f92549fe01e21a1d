import type { ReactNode } from "react";

export function SettingsButton({
  onClick,
  children,
  definicao,
  disabled = false,
}: {
  onClick: () => void;
  children: ReactNode;
  definicao?: string;
  disabled?: boolean;
}) {
  return (
    <button
      type="button"
      className="vn-settings-secondary"
      data-definicao={definicao}
      disabled={disabled}
      onClick={onClick}
    >
      {children}
    </button>
  );
}
