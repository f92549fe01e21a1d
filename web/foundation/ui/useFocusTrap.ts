import { useEffect, type RefObject } from "react";
import { focusableElements } from "./focusableElements";
import { useLatest } from "./useLatest";

export type FocusTrapOptions = { ativo?: boolean; aoEscape?: () => void };

/** While active, keeps Tab and Shift+Tab inside the container and gives the focus back when it ends. */
export function useFocusTrap(
  ref: RefObject<HTMLElement | null>,
  { ativo = true, aoEscape }: FocusTrapOptions = {},
): void {
  const escapeRef = useLatest(aoEscape);

  useEffect(() => {
    const container = ref.current;
    if (!ativo || !container) return;
    const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;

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
      const active = document.activeElement;
      const focusIsFree = active === null || active === document.body || container.contains(active);
      if (focusIsFree && previous && previous.isConnected) previous.focus({ preventScroll: true });
    };
  }, [ref, ativo, escapeRef]);
}
