import { ChevronRight } from "lucide-react";
import type { ReactNode } from "react";
import { MenuItem } from "../ui/MenuItem";

export type UserMenuItemProps = { icon: ReactNode; label: string; chevron?: boolean; onClick: () => void };

/** One entry of the account menu. */
export function UserMenuItem({ icon, label, chevron = false, onClick }: UserMenuItemProps) {
  return (
    <MenuItem className="vn-usermenu-item" onClick={onClick}>
      <span className="vn-usermenu-icon">{icon}</span>
      <span className="vn-usermenu-label">{label}</span>
      {chevron ? <ChevronRight size={14} className="vn-usermenu-chev" aria-hidden="true" /> : null}
    </MenuItem>
  );
}
