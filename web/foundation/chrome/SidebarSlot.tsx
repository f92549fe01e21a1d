import type { ReactNode } from "react";
import { useSlotPortal } from "./useSlotPortal";

/** Puts a page's sidebar header into the title bar, above the sidebar. */
export function SidebarSlot({ children }: { children?: ReactNode }) {
  return useSlotPortal("sidebar", children);
}
