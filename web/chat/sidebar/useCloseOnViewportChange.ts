import { useEffect, type RefObject } from "react";

/** Closes a menu placed over the page on any scroll outside it and on every window resize: its place is stale. */
export function useCloseOnViewportChange(menuRef: RefObject<HTMLElement | null>, onClose: () => void): void {
  useEffect(() => {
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
  }, [menuRef, onClose]);
}
