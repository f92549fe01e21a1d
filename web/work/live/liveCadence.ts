/** The wait before reconnecting the live view after `attempt` failures or cut streams: 2, 4, 8, then 10 s. */
export function liveRetryDelay(attempt: number): number {
  return Math.min(10000, 1000 * 2 ** Math.min(Math.max(attempt, 0), 4));
}

/** Seconds left of the user's control, or null when there is no end. */
export function controlSecondsLeft(ate: number | undefined, now: number): number | null {
  if (ate === undefined || !Number.isFinite(ate)) return null;
  return Math.max(0, Math.round((ate - now) / 1000));
}

/** "1:15"; more than 600 s left shows nothing. */
export function controlCountdown(seconds: number | null): string {
  if (seconds === null || seconds > 600) return "";
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
}
