import type { ReactNode } from "react";

/** A row: the title and caption on the left, its control on the right. */
export function SettingsRow({
  definicao,
  titulo,
  sub,
  children,
}: {
  definicao?: string;
  titulo: ReactNode;
  sub?: ReactNode;
  children?: ReactNode;
}) {
  return (
    <div className="vn-preference-row" data-definicao={definicao}>
      <span>
        <strong>{titulo}</strong>
        {sub !== undefined ? <small>{sub}</small> : null}
      </span>
      {children}
    </div>
  );
}
