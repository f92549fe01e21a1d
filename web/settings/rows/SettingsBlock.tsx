import type { ReactNode, Ref } from "react";

/** A block with a title and caption, and its content below. With a `ref` it can hold the focus itself. */
export function SettingsBlock({
  definicao,
  titulo,
  sub,
  children,
  ref,
}: {
  definicao: string;
  titulo: string;
  sub: ReactNode;
  children?: ReactNode;
  ref?: Ref<HTMLDivElement>;
}) {
  return (
    <div ref={ref} className="vn-def-bloco" data-definicao={definicao} tabIndex={ref ? -1 : undefined}>
      <div className="vn-def-bloco-titulo">
        <strong>{titulo}</strong>
        <small>{sub}</small>
      </div>
      {children}
    </div>
  );
}
