import { useCallback, useRef, useState } from "react";
import type { Conversation, Message } from "../foundation";

export type OpenConversation = { conversation: Conversation; messages: Message[] };

/**
 * The in-memory route: the path, and for "/chat/<id>" the conversation being loaded, failed or opened. Each
 * navigation is numbered, so an answer for an older one changes nothing.
 */
export function useRoute() {
  const [path, setPath] = useState("/chat");
  const [conversationLoading, setConversationLoading] = useState(false);
  const [conversationFailed, setConversationFailed] = useState(false);
  const [openConversation, setOpenConversation] = useState<OpenConversation | null>(null);
  const navigationCounter = useRef(0);

  /** Starts a navigation; answers whether it is still the latest one. */
  const startNavigation = useCallback((): (() => boolean) => {
    const number = ++navigationCounter.current;
    return () => navigationCounter.current === number;
  }, []);

  /** Back to the start after a sign-out: a navigation still under way is dropped. */
  const reset = useCallback(() => {
    navigationCounter.current += 1;
    setConversationLoading(false);
    setConversationFailed(false);
    setOpenConversation(null);
    setPath("/chat");
  }, []);

  return {
    path,
    setPath,
    conversationLoading,
    setConversationLoading,
    conversationFailed,
    setConversationFailed,
    openConversation,
    setOpenConversation,
    startNavigation,
    reset,
  };
}

export type Route = ReturnType<typeof useRoute>;
