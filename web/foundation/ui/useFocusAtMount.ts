import { useState } from "react";

/**
 * What had the focus when the component first rendered. A popup's field that takes the focus as it mounts
 * (`autoFocus`) does so before any effect runs; this still names the control that opened the popup.
 */
export function useFocusAtMount(): HTMLElement | null {
  const [focused] = useState(() =>
    typeof document !== "undefined" && document.activeElement instanceof HTMLElement ? document.activeElement : null,
  );
  return focused;
}

const anOpener = (element: Element | null, container: Element): element is HTMLElement =>
  element instanceof HTMLElement && element !== document.body && !container.contains(element);

/** The element the focus goes back to when `container` closes: what has it now, unless that is inside or nothing. */
export function focusBefore(container: Element, atMount: HTMLElement | null): HTMLElement | null {
  const active = document.activeElement;
  if (anOpener(active, container)) return active;
  return anOpener(atMount, container) ? atMount : null;
}
