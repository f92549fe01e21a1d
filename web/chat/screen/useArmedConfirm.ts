import { useCallback, useEffect, useRef, useState } from "react";

/** How long an armed delete waits for its second press. */
export const confirmLapseMs = 3000;

/**
 * A two-press confirmation keyed by what it guards: the first press arms the key, a second press of the same key
 * within the lapse confirms. Arming another key disarms the first.
 */
export function useArmedConfirm(lapseMs: number = confirmLapseMs) {
  const [armed, setArmed] = useState<string | null>(null);
  const armedRef = useRef<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const set = useCallback((key: string | null) => {
    armedRef.current = key;
    setArmed(key);
  }, []);

  const disarm = useCallback(() => {
    clearTimeout(timer.current);
    set(null);
  }, [set]);

  const press = useCallback(
    (key: string, confirmed: () => void) => {
      if (armedRef.current === key) {
        disarm();
        confirmed();
        return;
      }
      clearTimeout(timer.current);
      set(key);
      if (Number.isFinite(lapseMs)) timer.current = setTimeout(() => set(null), lapseMs);
    },
    [disarm, lapseMs, set],
  );

  useEffect(() => () => clearTimeout(timer.current), []);

  return { armed, press, disarm };
}
