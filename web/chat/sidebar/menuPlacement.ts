// Where the sidebar's menus open, from the rectangle of the button that opened them. The menus are fixed in the
// document body, so the numbers are viewport coordinates.

export type AnchorRect = { top: number; bottom: number; left: number };
export type Viewport = { width: number; height: number };
export type MenuPosition = { top: number; left: number };

/** The conversation menu is placed as if it had this size, whatever it holds. */
export const conversationMenuSize = { width: 168, height: 190 };
const gap = 6;
const edge = 8;

/** Under the button, or above it when it would come closer than 8 px to the window's bottom; 8 px inside the right edge. */
export function conversationMenuPosition(anchor: AnchorRect, viewport: Viewport): MenuPosition {
  const below = anchor.bottom + gap;
  const fitsBelow = below + conversationMenuSize.height <= viewport.height - edge;
  return {
    top: fitsBelow ? below : anchor.top - gap - conversationMenuSize.height,
    left: Math.min(anchor.left, viewport.width - edge - conversationMenuSize.width),
  };
}

/** 6 px under the button, but no lower than 200 px above the bottom and no further right than 176 px from the right. */
export function groupMenuPosition(anchor: AnchorRect, viewport: Viewport): MenuPosition {
  return {
    top: Math.min(anchor.bottom + gap, viewport.height - 200),
    left: Math.min(anchor.left, viewport.width - 176),
  };
}
