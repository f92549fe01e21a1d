import { useCallback, useState } from "react";
import type { ChatMode } from "./chatChoices";

/**
 * The screen's mode: the route's, until the screen changes it; a new route's mode replaces the one chosen. The
 * route's mode is compared while rendering, not applied in an effect: an effect on mount would run after a click
 * that came in before it and undo the choice.
 */
export function useChatMode(initialMode: ChatMode | undefined) {
  const routeMode = initialMode ?? "chat";
  const [state, setState] = useState({ routeMode, mode: routeMode });
  let current = state;
  if (state.routeMode !== routeMode) {
    current = { routeMode, mode: routeMode };
    setState(current);
  }
  const setMode = useCallback((mode: ChatMode) => setState((previous) => ({ ...previous, mode })), []);
  return [current.mode, setMode] as const;
}
