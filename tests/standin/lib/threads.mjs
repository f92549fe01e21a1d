// Conversation threads: every message has a parent; the conversation's leaf picks the branch that is shown.

import { HttpError } from "./http.mjs";

export function publicConversation(conversation) {
  const { id, title, pinned, groupId, archived, lastMessageAt } = conversation;
  return { id, title, pinned, groupId, archived, lastMessageAt };
}

export function findConversation(store, id) {
  const conversation = store.conversations.get(id);
  if (!conversation) throw new HttpError(404, "Conversa não encontrada.");
  return conversation;
}

function childrenOf(store, conversationId, parentId) {
  return [...store.messages.values()].filter(
    (message) => message.conversationId === conversationId && message.parentId === parentId,
  );
}

/** The messages from the root to the leaf, each with its place among its siblings. */
export function threadOf(store, conversation) {
  const path = [];
  let at = conversation.leafId ? store.messages.get(conversation.leafId) : undefined;
  while (at) {
    path.unshift(at);
    at = at.parentId ? store.messages.get(at.parentId) : undefined;
  }
  return path.map((message) => {
    const siblings = childrenOf(store, conversation.id, message.parentId).filter(
      (other) => other.role === message.role,
    );
    return {
      ...message,
      siblingIndex: siblings.findIndex((other) => other.id === message.id),
      siblingCount: siblings.length,
      siblingIds: siblings.map((other) => other.id),
    };
  });
}

/** The newest message under `messageId` (itself when it has no children). */
export function latestDescendant(store, conversationId, messageId) {
  let current = messageId;
  for (;;) {
    const children = childrenOf(store, conversationId, current);
    if (children.length === 0) return current;
    current = children[children.length - 1].id;
  }
}
