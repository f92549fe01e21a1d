import { ChevronRight, CircleHelp, Code, Gauge, LogOut, Settings, SlidersHorizontal } from "lucide-react";
import type { SessionUser } from "./shell";
import { MenuItem } from "../ui/MenuItem";
import { useMenu } from "../ui/useMenu";
import { UserMenuItem } from "./UserMenuItem";
import { userInitials, userLabel } from "./userInitials";

export type UserMenuProps = {
  user: SessionUser;
  onNavigate: (path: string) => void;
  onSignOut: () => void;
  /** Opens the settings dialog on a section (or its first one); without it settings entries navigate. */
  onOpenSettings?: (section?: string) => void;
  showDeveloper?: boolean;
  developerHref?: string;
};

/** The account block at the foot of a sidebar, with its menu of account, settings, help and sign-out. */
export function UserMenu({
  user,
  onNavigate,
  onSignOut,
  onOpenSettings,
  showDeveloper = true,
  developerHref = "/developers",
}: UserMenuProps) {
  const menu = useMenu();
  const { open, closeToTrigger } = menu;

  const navigateTo = (path: string) => {
    closeToTrigger();
    onNavigate(path);
  };
  const settings = (section: string | undefined, fallback: string) => {
    closeToTrigger();
    if (onOpenSettings) onOpenSettings(section);
    else onNavigate(fallback);
  };

  const label = userLabel(user);
  const initials = userInitials(user);

  return (
    <div className="vn-sidebar-bottom">
      {open ? (
        <div {...menu.menuProps} className="vn-popover vn-usermenu" aria-label="Conta e preferências">
          <MenuItem className="vn-usermenu-header" onClick={() => settings("account", "/settings#conta")}>
            <span className="vn-user-avatar">{initials}</span>
            <span className="vn-usermenu-id">
              <span className="vn-usermenu-name">{label}</span>
              {user.name !== null ? <span className="vn-usermenu-sub">{user.email}</span> : null}
            </span>
            <ChevronRight size={14} className="vn-usermenu-chev" aria-hidden="true" />
          </MenuItem>
          <div className="vn-usermenu-sep" aria-hidden="true" />
          <UserMenuItem icon={<Gauge size={14} />} label="Utilização" onClick={() => settings("usage", "/usage")} />
          <UserMenuItem
            icon={<SlidersHorizontal size={14} />}
            label="Personalização"
            onClick={() => settings("personalization", "/settings#personalizacao")}
          />
          <UserMenuItem
            icon={<Settings size={14} />}
            label="Definições"
            onClick={() => settings(undefined, "/settings")}
          />
          {showDeveloper ? (
            <UserMenuItem
              icon={<Code size={14} />}
              label="API de programador"
              onClick={() => navigateTo(developerHref)}
            />
          ) : null}
          <div className="vn-usermenu-sep" aria-hidden="true" />
          <UserMenuItem icon={<CircleHelp size={14} />} label="Ajuda" chevron onClick={() => navigateTo("/help")} />
          <UserMenuItem
            icon={<LogOut size={14} />}
            label="Terminar sessão"
            onClick={() => {
              closeToTrigger();
              onSignOut();
            }}
          />
        </div>
      ) : null}
      <button
        {...menu.triggerProps}
        type="button"
        className="vn-user"
        aria-label={`Abrir menu da conta de ${label}`}
        title={label}
      >
        {/* Drawn by the stylesheet: the initials are part of the picture, so the button's visible text is the name
            its label ends with. */}
        <span className="vn-user-avatar" data-initials={initials} aria-hidden="true" />
        <span className="vn-user-meta">
          <span className="vn-user-name">{label}</span>
        </span>
      </button>
    </div>
  );
}
