import { useEffect, type RefObject } from "react";
import { focusableElements } from "./focusableElements";
import { focusIsFree, returnFocus, type FocusTarget } from "./focusReturn";
import { focusBefore, useFocusAtMount } from "./useFocusAtMount";
import { useLatest } from "./useLatest";

function focusInside(element: HTMLElement, focus: HTMLElement | null | undefined): void {
  focus?.focus();
  if (element.contains(document.activeElement)) return;
  const first = focusableElements(element)[0];
  if (first) {
    first.focus();
    return;
  }
  if (!element.hasAttribute("tabindex")) element.setAttribute("tabindex", "-1");
  element.focus();
}

/**
 * Shows the `<dialog>` modal while the component is mounted (just open where modal dialogs are missing), moves
 * the focus inside it (to `focus` when given, else to its first control), and closes it when the component goes,
 * giving the focus back to what had it before (else to `fallbackFocus`, else to the screen's home of the focus).
 * Escape, the dialog's cancel, calls `onClose` instead of closing it: the owner decides, and unmounts it.
 */
export function useModalDialog(
  dialog: RefObject<HTMLDialogElement | null>,
  onClose: () => void,
  focus?: RefObject<HTMLElement | null>,
  fallbackFocus?: () => FocusTarget,
): void {
  const closeRef = useLatest(onClose);
  const fallbackRef = useLatest(fallbackFocus);
  const atMount = useFocusAtMount();

  useEffect(() => {
    const element = dialog.current;
    if (!element) return;
    const previous = focusBefore(element, atMount);
    // The owner's fallback as the dialog closes, not as it opened.
    const fallback = () => fallbackRef.current?.();
    const onCancel = (event: Event) => {
      event.preventDefault();
      closeRef.current();
    };
    element.addEventListener("cancel", onCancel);
    if (typeof element.showModal === "function") {
      if (!element.open) element.showModal();
    } else {
      element.setAttribute("open", "");
    }
    focusInside(element, focus?.current);
    return () => {
      element.removeEventListener("cancel", onCancel);
      const free = focusIsFree(element);
      if (typeof element.close === "function" && element.open) element.close();
      if (free) returnFocus(previous, fallback);
    };
  }, [dialog, focus, closeRef, fallbackRef, atMount]);
}
