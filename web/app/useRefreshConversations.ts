import { useCallback, type RefObject } from "react";
import type { Conversation, DesktopApiClient } from "../foundation";

/** Reloads the conversation list through a client; the answer counts only while that client is the session's. */
export function useRefreshConversations(
  clientRef: RefObject<DesktopApiClient | null>,
  setConversations: (list: Conversation[]) => void,
) {
  return useCallback(
    (from: DesktopApiClient) => {
      from.conversations.list().then(
        (list) => {
          // Only the session's own list: never the previous account's.
          if (clientRef.current === from) setConversations(list);
        },
        () => undefined,
      );
    },
    [clientRef, setConversations],
  );
}
