import { useEffect, useState } from "react";
import type { ChatMode } from "./chatChoices";

/** The screen's mode: the route's, until the screen changes it; a new route's mode replaces the one chosen. */
export function useChatMode(initialMode: ChatMode | undefined) {
  const [mode, setMode] = useState<ChatMode>(initialMode ?? "chat");
  // eslint-disable-next-line react-hooks/set-state-in-effect -- a new route's mode replaces the one chosen on screen
  useEffect(() => setMode(initialMode ?? "chat"), [initialMode]);
  return [mode, setMode] as const;
}
