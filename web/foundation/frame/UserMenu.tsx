import { ChevronRight, CircleHelp, Code, Gauge, LogOut, Settings, SlidersHorizontal } from "lucide-react";
import { useCallback, useEffect, useId, useRef, useState, type KeyboardEvent } from "react";
import type { SessionUser } from "./shell";
import { useClickOutside } from "../ui/useClickOutside";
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

function menuItems(container: HTMLElement | null): HTMLElement[] {
  return container ? Array.from(container.querySelectorAll<HTMLElement>('[role="menuitem"]')) : [];
}

/** The account block at the foot of a sidebar, with its menu of account, settings, help and sign-out. */
export function UserMenu({
  user,
  onNavigate,
  onSignOut,
  onOpenSettings,
  showDeveloper = true,
  developerHref = "/developers",
}: UserMenuProps) {
  const [open, setOpen] = useState(false);
  const containerRef = useRef<HTMLDivElement>(null);
  const triggerRef = useRef<HTMLButtonElement>(null);
  const menuId = useId();

  // An outside click or the document's Escape leaves the focus where it is.
  const closeQuietly = useCallback(() => setOpen(false), []);
  useClickOutside(open, closeQuietly, containerRef);

  useEffect(() => {
    if (open) menuItems(containerRef.current)[0]?.focus({ preventScroll: true });
  }, [open]);

  const closeToTrigger = () => {
    setOpen(false);
    triggerRef.current?.focus({ preventScroll: true });
  };

  const navigateTo = (path: string) => {
    closeToTrigger();
    onNavigate(path);
  };
  const settings = (section: string | undefined, fallback: string) => {
    closeToTrigger();
    if (onOpenSettings) onOpenSettings(section);
    else onNavigate(fallback);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (!open) return;
    const items = menuItems(containerRef.current);
    const current = items.indexOf(document.activeElement as HTMLElement);
    let next: HTMLElement | undefined;
    switch (event.key) {
      case "Escape":
        event.preventDefault();
        event.stopPropagation();
        closeToTrigger();
        return;
      case "Tab":
        closeToTrigger();
        return;
      case "ArrowDown":
        next = items[(current + 1) % items.length];
        break;
      case "ArrowUp":
        next = items[current <= 0 ? items.length - 1 : current - 1];
        break;
      case "Home":
        next = items[0];
        break;
      case "End":
        next = items[items.length - 1];
        break;
      default:
        return;
    }
    event.preventDefault();
    next?.focus();
  };

  const label = userLabel(user);
  const initials = userInitials(user);

  return (
    <div className="vn-sidebar-bottom" ref={containerRef} onKeyDown={onKeyDown}>
      {open ? (
        <div id={menuId} className="vn-usermenu" role="menu" aria-label="Conta e preferências">
          <button
            type="button"
            role="menuitem"
            className="vn-usermenu-header"
            onClick={() => settings("account", "/settings#conta")}
          >
            <span className="vn-user-avatar">{initials}</span>
            <span className="vn-usermenu-id">
              <span className="vn-usermenu-name">{label}</span>
              {user.name !== null ? <span className="vn-usermenu-sub">{user.email}</span> : null}
            </span>
            <ChevronRight size={14} className="vn-usermenu-chev" aria-hidden="true" />
          </button>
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
        ref={triggerRef}
        type="button"
        className="vn-user"
        aria-label={`Abrir menu da conta de ${label}`}
        title={label}
        aria-haspopup="menu"
        aria-expanded={open}
        aria-controls={open ? menuId : undefined}
        onClick={() => setOpen((was) => !was)}
        onKeyDown={(event) => {
          if (!open && (event.key === "ArrowDown" || event.key === "ArrowUp")) {
            event.preventDefault();
            setOpen(true);
          }
        }}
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
