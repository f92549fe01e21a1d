import { useCallback, useLayoutEffect, useState } from "react";
import { afterNextPaint } from "./afterNextPaint";
import { FillSteps, firstShown, threadFillDefaults } from "./threadFill";

type Fill = { key: string | null; from: number };

/**
 * Where the mounted part of the thread begins: for a long thread, its last messages first, then the older ones a
 * step per frame (see `threadFill`). The thread's scroll anchor keeps the view where it was as they are mounted
 * above it. `fillAll` mounts the rest at once (printing).
 */
export function useThreadFill(count: number, key: string | null): { from: number; fillAll: () => void } {
  const [fill, setFill] = useState<Fill>(() => ({ key, from: firstShown(count) }));
  let current = fill;
  // Another conversation starts its own fill.
  if (fill.key !== key) {
    current = { key, from: firstShown(count) };
    setFill(current);
  }
  const from = Math.min(current.from, count);
  const [steps] = useState(() => new FillSteps(threadFillDefaults.first));

  useLayoutEffect(() => {
    if (from === 0) {
      steps.stop();
      return;
    }
    // The next step waits for the frame of this one to be painted.
    return afterNextPaint(() => {
      const size = steps.begin(count);
      setFill((shown) => (shown.key === key ? { key, from: Math.max(0, Math.min(shown.from, from) - size) } : shown));
    });
  }, [from, key, count, steps]);

  const fillAll = useCallback(() => setFill((shown) => (shown.key === key ? { key, from: 0 } : shown)), [key]);
  return { from, fillAll };
}
