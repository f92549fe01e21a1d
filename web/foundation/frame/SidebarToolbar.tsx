import { PanelLeftClose, PanelLeftOpen } from "lucide-react";
import { SidebarSlot } from "../chrome/SidebarSlot";
import { WorkspaceSwitch, type Workspace } from "./WorkspaceSwitch";

export type SidebarToolbarProps = {
  collapsed: boolean;
  onToggle: () => void;
  active: Workspace;
  onNavigate: (path: string) => void;
};

/** The sidebar's header in the title bar: the collapse button and the workspace switch. */
export function SidebarToolbar({ collapsed, onToggle, active, onNavigate }: SidebarToolbarProps) {
  const label = collapsed ? "Mostrar menu lateral" : "Ocultar menu lateral";
  const Icon = collapsed ? PanelLeftOpen : PanelLeftClose;
  return (
    <SidebarSlot>
      <div className={collapsed ? "vn-sidebar-toolbar is-collapsed" : "vn-sidebar-toolbar"}>
        <span className="vn-native-controls-space" aria-hidden="true" />
        <button
          type="button"
          className="vn-rail-collapse"
          aria-label={label}
          title={label}
          aria-expanded={!collapsed}
          onClick={onToggle}
        >
          <Icon size={17} aria-hidden="true" />
        </button>
        <WorkspaceSwitch active={active} onNavigate={onNavigate} />
      </div>
    </SidebarSlot>
  );
}
