import { useCallback } from "react";
import type { Platform } from "../../foundation";
import { useChatStore } from "../store/useChatStore";
import type { ChatMode } from "./chatChoices";

type Options = {
  platform: Pick<Platform, "navigate">;
  setMode: (mode: ChatMode) => void;
  setTemporary: (temporary: boolean) => void;
  closeSidebar: () => void;
};

/** Starting a new conversation (kept or temporary, in chat mode), and leaving the open one for an empty thread. */
export function useNewChat({ platform, setMode, setTemporary, closeSidebar }: Options) {
  const startNew = useCallback(
    (asTemporary: boolean) => {
      setMode("chat");
      useChatStore.getState().reset();
      setTemporary(asTemporary);
      platform.navigate("/chat");
      closeSidebar();
    },
    [platform, setMode, setTemporary, closeSidebar],
  );
  const leaveOpen = useCallback(() => {
    useChatStore.getState().reset();
    platform.navigate("/chat");
  }, [platform]);
  return { startNew, leaveOpen };
}
