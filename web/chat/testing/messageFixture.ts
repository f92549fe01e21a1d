import type { Message } from "../records";

/** A complete message of conversation "c1" whose text is its id, with the fields a test wants changed. */
export function message(id: string, fields: Partial<Message> = {}): Message {
  return {
    id,
    conversationId: "c1",
    parentId: null,
    role: "user",
    content: [{ type: "text", text: id }],
    text: id,
    model: null,
    status: "complete",
    inputTokens: 0,
    outputTokens: 0,
    costUsd: 0,
    error: null,
    createdAt: "2024-01-01T00:00:00.000Z",
    ...fields,
  };
}
