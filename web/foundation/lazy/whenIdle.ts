/** How long after the call a page without idle callbacks waits instead. */
const idleFallbackMs = 300;

/**
 * Runs `task` once the page has nothing better to do (after the first paint), for loads that are only likely to be
 * needed. Answers a cancel.
 */
export function whenIdle(task: () => void): () => void {
  if (typeof window.requestIdleCallback === "function") {
    const handle = window.requestIdleCallback(task, { timeout: 2000 });
    return () => window.cancelIdleCallback(handle);
  }
  const timer = window.setTimeout(task, idleFallbackMs);
  return () => window.clearTimeout(timer);
}
