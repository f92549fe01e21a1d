import { Library, MessagesSquare } from "lucide-react";
import { useState, type ReactNode } from "react";
import type { Shell } from "./shell";
import { readRailCollapsed, saveRailCollapsed } from "./railCollapsed";
import { SidebarToolbar } from "./SidebarToolbar";
import { UserMenu } from "./UserMenu";

export type AppRailProps = { shell: Shell; actions?: ReactNode; children?: ReactNode };

/** The full pages' left rail: page links, the page's own list and the account menu. */
export function AppRail({ shell, actions, children }: AppRailProps) {
  const [collapsed, setCollapsed] = useState(readRailCollapsed);
  const toggle = () => {
    const next = !collapsed;
    setCollapsed(next);
    saveRailCollapsed(next);
  };
  const { activePath, onNavigate } = shell;

  return (
    <aside className={collapsed ? "vn-app-rail is-collapsed" : "vn-app-rail"} aria-label="Navegação da aplicação">
      <SidebarToolbar
        collapsed={collapsed}
        onToggle={toggle}
        active={activePath === "/code" ? "code" : "chat"}
        onNavigate={onNavigate}
      />
      <nav className="vn-app-nav vn-nav" aria-label="Páginas">
        {actions}
        <button type="button" className="vn-nav-item" onClick={() => onNavigate("/chat")}>
          <MessagesSquare size={14} aria-hidden="true" />
          <span className="vn-nav-label">Conversas</span>
        </button>
        <button
          type="button"
          className="vn-nav-item"
          aria-current={activePath === "/library" ? "page" : undefined}
          onClick={() => onNavigate("/library")}
        >
          <Library size={14} aria-hidden="true" />
          <span className="vn-nav-label">Biblioteca</span>
        </button>
      </nav>
      <div className="vn-rail-projects">{children}</div>
      <UserMenu
        user={shell.user}
        onNavigate={onNavigate}
        onSignOut={shell.onSignOut}
        showDeveloper={false}
        onOpenSettings={(section) => onNavigate(section ? `/settings#${section}` : "/settings")}
      />
    </aside>
  );
}
