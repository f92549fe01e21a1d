import { ChevronRight } from "lucide-react";
import type { ReactNode } from "react";

export type UserMenuItemProps = { icon: ReactNode; label: string; chevron?: boolean; onClick: () => void };

/** One entry of the account menu. */
export function UserMenuItem({ icon, label, chevron = false, onClick }: UserMenuItemProps) {
  return (
    <button type="button" role="menuitem" className="vn-usermenu-item" onClick={onClick}>
      <span className="vn-usermenu-icon">{icon}</span>
      <span className="vn-usermenu-label">{label}</span>
      {chevron ? <ChevronRight size={14} className="vn-usermenu-chev" aria-hidden="true" /> : null}
    </button>
  );
}
