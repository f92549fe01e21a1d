/** Elements of the title bar that keep their own press: controls and the widgets that act like them. */
const interactiveSelector =
  'button, a, input, textarea, select, [role="button"], [role="menu"], [role="listbox"], [role="dialog"]';

export type ChromePress = "drag" | "toggle-maximize" | null;

/**
 * What a mouse press on the title bar does: the primary button on an empty part starts a window drag, or toggles
 * maximise when it is the second click of a double click; any other press is left to the page.
 */
export function chromePressAction(event: Pick<MouseEvent, "button" | "detail" | "target">): ChromePress {
  if (event.button !== 0) return null;
  const target = event.target;
  if (!(target instanceof Element)) return null;
  if (target.closest(interactiveSelector)) return null;
  return event.detail === 2 ? "toggle-maximize" : "drag";
}
