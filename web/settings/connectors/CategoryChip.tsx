import type { ReactNode } from "react";

export function CategoryChip({
  ativo,
  onClick,
  children,
}: {
  ativo: boolean;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button type="button" className="vn-lig-chip" aria-pressed={ativo} onClick={onClick}>
      {children}
    </button>
  );
}
