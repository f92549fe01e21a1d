/** What a key pressed in an open menu does: move the focus to an item, close the menu, or nothing of the menu's. */
export type MenuKeyAction =
  { kind: "focus"; index: number } | { kind: "close"; toTrigger: boolean; preventDefault: boolean } | { kind: "none" };

/**
 * The menu's keys over `count` items with the focus on item `current` (-1 when no item has it): the arrows move
 * round, wrapping; Home and End go to the ends; Escape closes with the focus back on the trigger; Tab closes and
 * lets the focus move on from there.
 */
export function menuKeyAction(key: string, current: number, count: number): MenuKeyAction {
  switch (key) {
    case "Escape":
      return { kind: "close", toTrigger: true, preventDefault: true };
    case "Tab":
      return { kind: "close", toTrigger: true, preventDefault: false };
  }
  if (count === 0) return { kind: "none" };
  switch (key) {
    case "ArrowDown":
      return { kind: "focus", index: current < 0 ? 0 : (current + 1) % count };
    case "ArrowUp":
      return { kind: "focus", index: current <= 0 ? count - 1 : current - 1 };
    case "Home":
      return { kind: "focus", index: 0 };
    case "End":
      return { kind: "focus", index: count - 1 };
    default:
      return { kind: "none" };
  }
}
