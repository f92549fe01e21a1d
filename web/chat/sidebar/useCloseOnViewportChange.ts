import { useEffect, type RefObject } from "react";
import { useClickOutside } from "../../foundation";

/** Marks the sidebar's options buttons: a press on one of them toggles or switches menus instead of dismissing. */
export const optionsButtonSelector = "[data-sidebar-options]";

/**
 * Closes a sidebar menu on a press outside it (options buttons excepted) and on Escape; with `onViewportChange`
 * also on any scroll outside the menu and on every window resize.
 */
export function useMenuDismiss(
  menuRef: RefObject<HTMLElement | null>,
  onClose: () => void,
  { onViewportChange = false }: { onViewportChange?: boolean } = {},
): void {
  useClickOutside(true, onClose, menuRef, optionsButtonSelector);

  useEffect(() => {
    if (!onViewportChange) return;
    const onScroll = (event: Event) => {
      if (event.target instanceof Node && menuRef.current?.contains(event.target)) return;
      onClose();
    };
    window.addEventListener("scroll", onScroll, true);
    window.addEventListener("resize", onClose);
    return () => {
      window.removeEventListener("scroll", onScroll, true);
      window.removeEventListener("resize", onClose);
    };
  }, [menuRef, onClose, onViewportChange]);
}
