import { useEffect, useRef } from "react";
import { isPageVisible } from "./pageVisibility";

export type ReturnKind = "visivel" | "foco" | "rede";

// Focus follows a visibility change closely; one refresh per return is enough.
const FOCUS_QUIET_MS = 15_000;
const QUIET_MS = 1_000;

/** Calls the latest callback when the user comes back to the page: it became visible, got focus, or went online. */
export function useOnReturn(callback: (kind: ReturnKind) => void): void {
  const latest = useRef(callback);
  useEffect(() => {
    latest.current = callback;
  });

  useEffect(() => {
    if (typeof document === "undefined" || typeof window === "undefined") return;
    let lastAccepted = Number.NEGATIVE_INFINITY;
    const trigger = (kind: ReturnKind) => {
      if (!isPageVisible()) return;
      const now = Date.now();
      if (now - lastAccepted < (kind === "foco" ? FOCUS_QUIET_MS : QUIET_MS)) return;
      lastAccepted = now;
      latest.current(kind);
    };
    const onVisibility = () => trigger("visivel");
    const onFocus = () => trigger("foco");
    const onOnline = () => trigger("rede");
    document.addEventListener("visibilitychange", onVisibility);
    window.addEventListener("focus", onFocus);
    window.addEventListener("online", onOnline);
    return () => {
      document.removeEventListener("visibilitychange", onVisibility);
      window.removeEventListener("focus", onFocus);
      window.removeEventListener("online", onOnline);
    };
  }, []);
}
