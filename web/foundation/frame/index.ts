// The full pages' frame: rail, sidebar toolbar, workspace switch and account menu.

export { AppFrame } from "./AppFrame";
export type { AppFrameProps } from "./AppFrame";
export { AppRail } from "./AppRail";
export type { AppRailProps } from "./AppRail";
export { SidebarToolbar } from "./SidebarToolbar";
export type { SidebarToolbarProps } from "./SidebarToolbar";
export { WorkspaceSwitch } from "./WorkspaceSwitch";
export type { Workspace } from "./WorkspaceSwitch";
export { UserMenu } from "./UserMenu";
export type { UserMenuProps } from "./UserMenu";
export { UserMenuItem } from "./UserMenuItem";
export type { UserMenuItemProps } from "./UserMenuItem";
export { userInitials, userLabel } from "./userInitials";
export { railCollapsedKey, readRailCollapsed, saveRailCollapsed } from "./railCollapsed";
