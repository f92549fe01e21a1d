import type { ReactNode } from "react";

/** A block with a title and caption, and its content below. */
export function SettingsBlock({
  definicao,
  titulo,
  sub,
  children,
}: {
  definicao: string;
  titulo: string;
  sub: ReactNode;
  children?: ReactNode;
}) {
  return (
    <div className="vn-def-bloco" data-definicao={definicao}>
      <div className="vn-def-bloco-titulo">
        <strong>{titulo}</strong>
        <small>{sub}</small>
      </div>
      {children}
    </div>
  );
}
