import { useEffect, useRef } from "react";
import type { LiveState } from "../records";

/** Hands every new control state to `onStateChange`, whichever callback the latest render gave. */
export function useReportState(
  state: LiveState | null,
  onStateChange: ((state: LiveState | null) => void) | undefined,
) {
  const reportState = useRef(onStateChange);
  useEffect(() => {
    reportState.current = onStateChange;
  }, [onStateChange]);
  useEffect(() => {
    reportState.current?.(state);
  }, [state]);
}
