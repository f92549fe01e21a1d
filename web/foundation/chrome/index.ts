// The main window's own frame: title bar, slots, loading screen and brand images.

export { DesktopWindow, windowControlFailedText } from "./DesktopWindow";
export { WindowSlotsContext, PortalsEnabledContext } from "./slots";
export type { WindowSlots } from "./slots";
export { ToolbarSlot } from "./ToolbarSlot";
export { SidebarSlot } from "./SidebarSlot";
export { LoadingScreen } from "./LoadingScreen";
export { brandImages } from "./brandImages";
export { BrandSymbol } from "./BrandSymbol";
export type { BrandSymbolProps } from "./BrandSymbol";
export { BrandSymbolIcon } from "./BrandSymbolIcon";
export { BrandWordmark } from "./BrandWordmark";
export { chromePressAction } from "./dragRule";
export type { ChromePress } from "./dragRule";
export { isMacPlatform, isWindowsPlatform } from "./platformKind";
export { runWindowAction, isWindowFullscreen, onWindowResized, windowResizedEvent } from "./windowService";
export type { WindowAction } from "./windowService";
