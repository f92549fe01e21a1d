import { useLayoutEffect, useRef, type RefObject } from "react";
import { anchorScroller } from "./anchorScroller";
import { useLatest } from "../ui/useLatest";

/**
 * Keeps the reader's place in the scroller that `scroller` holds while what lies above the view changes height (a
 * reply typeset as it nears the view, an image that loads). `following` tells when the view follows the end of its
 * content, which then keeps its own place.
 */
export function useScrollAnchor(scroller: RefObject<HTMLElement | null>, following?: () => boolean): void {
  const latest = useLatest(following);
  const attached = useRef<{ element: HTMLElement; stop: () => void } | null>(null);
  // After every commit, before its paint: a scroller shown anew is anchored from its first frame.
  useLayoutEffect(() => {
    const element = scroller.current;
    if (attached.current?.element === element) return;
    attached.current?.stop();
    attached.current = null;
    if (element) attached.current = { element, stop: anchorScroller(element, () => latest.current?.() ?? false) };
  });
  useLayoutEffect(
    () => () => {
      attached.current?.stop();
      attached.current = null;
    },
    [],
  );
}
