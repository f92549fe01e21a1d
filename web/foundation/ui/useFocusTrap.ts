import { useEffect, type RefObject } from "react";
import { focusableElements } from "./focusableElements";
import { focusIsFree, returnFocus, type FocusTarget } from "./focusReturn";
import { focusBefore, useFocusAtMount } from "./useFocusAtMount";
import { useLatest } from "./useLatest";

export type FocusTrapOptions = {
  ativo?: boolean;
  aoEscape?: () => void;
  /** Where the focus goes when the trap ends and what had the focus before it is no longer in the page. */
  fallbackFocus?: (() => FocusTarget) | undefined;
};

/**
 * While active, keeps Tab and Shift+Tab inside the container and gives the focus back when it ends: to what had it
 * before, else to `fallbackFocus`, else to the screen's home of the focus.
 */
export function useFocusTrap(
  ref: RefObject<HTMLElement | null>,
  { ativo = true, aoEscape, fallbackFocus }: FocusTrapOptions = {},
): void {
  const escapeRef = useLatest(aoEscape);
  const fallbackRef = useLatest(fallbackFocus);
  const atMount = useFocusAtMount();

  useEffect(() => {
    const container = ref.current;
    if (!ativo || !container) return;
    const previous = focusBefore(container, atMount);
    // The owner's fallback as the trap ends, not as it began.
    const fallback = () => fallbackRef.current?.();

    if (!container.contains(document.activeElement)) {
      const first = focusableElements(container)[0];
      if (first) {
        first.focus();
      } else {
        if (!container.hasAttribute("tabindex")) container.setAttribute("tabindex", "-1");
        container.focus();
      }
    }

    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape") {
        const onEscape = escapeRef.current;
        if (onEscape) {
          event.stopPropagation();
          onEscape();
        }
        return;
      }
      if (event.key !== "Tab") return;
      const elements = focusableElements(container);
      const first = elements[0];
      const last = elements[elements.length - 1];
      if (!first || !last) {
        event.preventDefault();
        return;
      }
      const active = document.activeElement;
      if (!container.contains(active)) {
        event.preventDefault();
        first.focus();
      } else if (event.shiftKey && active === first) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && active === last) {
        event.preventDefault();
        first.focus();
      }
    };
    document.addEventListener("keydown", onKeyDown, true);

    return () => {
      document.removeEventListener("keydown", onKeyDown, true);
      if (focusIsFree(container)) returnFocus(previous, fallback);
    };
  }, [ref, ativo, escapeRef, fallbackRef, atMount]);
}
