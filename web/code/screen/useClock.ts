// The current time for relative ages, refreshed every minute.
import { useEffect, useState } from "react";

const clockMs = 60_000;

export function useClock(): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), clockMs);
    return () => clearInterval(timer);
  }, []);
  return now;
}
