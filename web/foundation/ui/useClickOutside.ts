import { useEffect, type RefObject } from "react";

/** What closed a pop-up: a mouse press outside it, or the Escape key. */
export type OutsideReason = "press" | "escape";

type Inside = RefObject<HTMLElement | null> | readonly RefObject<HTMLElement | null>[];

function containersOf(inside: Inside): (HTMLElement | null)[] {
  return "current" in inside ? [inside.current] : inside.map((each) => each.current);
}

/**
 * While `active`, a mouse press outside the container (or outside every one of the containers, and not inside an
 * element matching `ignoreSelector`), or the Escape key anywhere, calls `onClose` with what happened.
 */
export function useClickOutside(
  active: boolean,
  onClose: (reason: OutsideReason) => void,
  ref: Inside,
  ignoreSelector?: string,
): void {
  useEffect(() => {
    if (!active) return;
    const onMouseDown = (event: MouseEvent) => {
      const target = event.target;
      if (ignoreSelector && target instanceof Element && target.closest(ignoreSelector)) return;
      const present = containersOf(ref).filter((container) => container !== null);
      if (present.length === 0) return;
      if (target instanceof Node && present.some((container) => container.contains(target))) return;
      onClose("press");
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape") onClose("escape");
    };
    document.addEventListener("mousedown", onMouseDown);
    document.addEventListener("keydown", onKeyDown);
    return () => {
      document.removeEventListener("mousedown", onMouseDown);
      document.removeEventListener("keydown", onKeyDown);
    };
  }, [active, onClose, ref, ignoreSelector]);
}
