import { useEffect, useState } from "react";

type Clock = { readonly active: boolean; readonly now: number };

/** The current time in milliseconds, refreshed every second while `active`; kept as it was otherwise. */
export function useNow(active: boolean): number {
  const [clock, setClock] = useState<Clock>(() => ({ active, now: Date.now() }));
  let current = clock;
  if (clock.active !== active) {
    // The render that starts the clock reads it, so the first frame never shows the time it stopped at.
    // eslint-disable-next-line react-hooks/purity -- read once per start, kept in state for the renders after it
    current = { active, now: active ? Date.now() : clock.now };
    setClock(current);
  }
  useEffect(() => {
    if (!active) return;
    const timer = setInterval(() => setClock({ active: true, now: Date.now() }), 1_000);
    return () => clearInterval(timer);
  }, [active]);
  return current.now;
}
