import { useEffect, type RefObject } from "react";

/**
 * While `active`, a mouse press outside the container (and not inside an element matching `ignoreSelector`), or the
 * Escape key anywhere, calls `onClose`.
 */
export function useClickOutside(
  active: boolean,
  onClose: () => void,
  ref: RefObject<HTMLElement | null>,
  ignoreSelector?: string,
): void {
  useEffect(() => {
    if (!active) return;
    const onMouseDown = (event: MouseEvent) => {
      const target = event.target;
      if (ignoreSelector && target instanceof Element && target.closest(ignoreSelector)) return;
      const container = ref.current;
      if (container && !(target instanceof Node && container.contains(target))) onClose();
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape") onClose();
    };
    document.addEventListener("mousedown", onMouseDown);
    document.addEventListener("keydown", onKeyDown);
    return () => {
      document.removeEventListener("mousedown", onMouseDown);
      document.removeEventListener("keydown", onKeyDown);
    };
  }, [active, onClose, ref, ignoreSelector]);
}
