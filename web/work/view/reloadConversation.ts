// A new run of a task adds messages to its conversation: the chat shows them once they are read again.

import type { Message } from "../../chat/records";
import { useChatStore } from "../../chat/store/useChatStore";
import type { TaskViewApi } from "./taskViewApi";

/** Reads the conversation again into the chat, unless the chat has moved to another one meanwhile; ignores failures. */
export async function reloadConversation(api: TaskViewApi, conversationId: string | undefined | null): Promise<void> {
  const get = api.conversations?.get;
  if (!get || !conversationId) return;
  try {
    const answer = await get(conversationId);
    const messages = (answer as { messages?: unknown } | null)?.messages;
    const store = useChatStore.getState();
    if (!Array.isArray(messages) || store.conversationId !== conversationId) return;
    store.setThread(conversationId, messages as Message[]);
  } catch {
    // The thread stays as it was; the next open reads it.
  }
}
