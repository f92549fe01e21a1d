import { useCallback, useLayoutEffect, useRef, useState, type RefObject } from "react";
import { afterNextPaint } from "./afterNextPaint";
import { firstShown, nextStep, threadFillDefaults } from "./threadFill";

type Fill = { key: string | null; from: number };

/** Keeps what the view shows in place after older messages were mounted above it. */
function keepView(element: HTMLElement, heightBefore: number): void {
  element.scrollTop += element.scrollHeight - heightBefore;
}

/**
 * Where the mounted part of the thread begins: for a long thread, its last messages first, then the older ones a
 * step per frame (see `threadFill`). While the view is not following the end, it is kept where it was as messages
 * are mounted above it. `fillAll` mounts the rest at once (printing).
 */
export function useThreadFill(
  count: number,
  key: string | null,
  scroller: RefObject<HTMLElement | null>,
  followingEnd: boolean,
): { from: number; fillAll: () => void } {
  const [fill, setFill] = useState<Fill>(() => ({ key, from: firstShown(count) }));
  let current = fill;
  // Another conversation starts its own fill.
  if (fill.key !== key) {
    current = { key, from: firstShown(count) };
    setFill(current);
  }
  const from = Math.min(current.from, count);
  const step = useRef({ size: threadFillDefaults.first, startedAt: 0, heightBefore: 0 });
  const following = useRef(followingEnd);
  useLayoutEffect(() => {
    following.current = followingEnd;
  });

  useLayoutEffect(() => {
    const element = scroller.current;
    const last = step.current;
    if (last.startedAt > 0) {
      if (element !== null && !following.current) keepView(element, last.heightBefore);
      last.size = nextStep(last.size, performance.now() - last.startedAt, count);
      last.startedAt = 0;
    }
    if (from === 0) return;
    // The next step waits for the frame of this one to be painted.
    return afterNextPaint(() => {
      last.heightBefore = scroller.current?.scrollHeight ?? 0;
      last.startedAt = performance.now();
      setFill((shown) =>
        shown.key === key ? { key, from: Math.max(0, Math.min(shown.from, from) - last.size) } : shown,
      );
    });
  }, [from, key, scroller, count]);

  const fillAll = useCallback(() => setFill((shown) => (shown.key === key ? { key, from: 0 } : shown)), [key]);
  return { from, fillAll };
}
