import { useCallback, useLayoutEffect, useRef, useState, type RefObject } from "react";
import { afterNextPaint } from "./afterNextPaint";
import { FillSteps, firstShown, threadFillDefaults } from "./threadFill";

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
  const [steps] = useState(() => new FillSteps(threadFillDefaults.first));
  // The height of the thread before the step being committed, which is kept in view once.
  const mounting = useRef<number | null>(null);
  const following = useRef(followingEnd);
  useLayoutEffect(() => {
    following.current = followingEnd;
  });

  useLayoutEffect(() => {
    const element = scroller.current;
    const heightBefore = mounting.current;
    mounting.current = null;
    if (heightBefore !== null && element !== null && !following.current) keepView(element, heightBefore);
    if (from === 0) {
      steps.stop();
      return;
    }
    // The next step waits for the frame of this one to be painted.
    return afterNextPaint(() => {
      const size = steps.begin(count);
      mounting.current = scroller.current?.scrollHeight ?? 0;
      setFill((shown) => (shown.key === key ? { key, from: Math.max(0, Math.min(shown.from, from) - size) } : shown));
    });
  }, [from, key, scroller, count, steps]);

  const fillAll = useCallback(() => setFill((shown) => (shown.key === key ? { key, from: 0 } : shown)), [key]);
  return { from, fillAll };
}
