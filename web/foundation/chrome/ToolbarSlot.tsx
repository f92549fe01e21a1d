import type { ReactNode } from "react";
import { useSlotPortal } from "./useSlotPortal";

/** Puts a page's toolbar into the title bar. */
export function ToolbarSlot({ children }: { children?: ReactNode }) {
  return useSlotPortal("toolbar", children);
}
