export type MenuPlacement = { top: number; left: number; width: number; maxHeight: number; above: boolean };

export type PlacementInput = {
  trigger: { top: number; bottom: number; left: number };
  viewport: { width: number; height: number };
  /** The menu's own content height. */
  contentHeight: number;
  preferAbove: boolean;
  footerMode: boolean;
};

/** Where the drop-down menu goes: below its trigger unless there is too little room, within 12 px of the edges. */
export function placeMenu({
  trigger,
  viewport,
  contentHeight,
  preferAbove,
  footerMode,
}: PlacementInput): MenuPlacement {
  const width = Math.min(320, viewport.width - 24);
  const roomBelow = viewport.height - trigger.bottom - 16;
  const roomAbove = trigger.top - 16;
  const above = preferAbove ? roomAbove >= Math.min(240, roomBelow) : roomBelow < 240 && roomAbove > roomBelow;
  const maxHeight = Math.max(48, Math.min(footerMode ? 560 : 380, above ? roomAbove : roomBelow));
  const menuHeight = Math.min(contentHeight, maxHeight);
  const left = Math.max(12, Math.min(trigger.left, viewport.width - width - 12));
  const top = above ? Math.max(12, trigger.top - menuHeight - 8) : trigger.bottom + 8;
  return { top, left, width, maxHeight, above };
}
