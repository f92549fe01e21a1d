// Test page of a long thread: the chat's own MessageList (store, every message's actions) holding a conversation of
// replies that each carry a formula and a code block, so that what is off screen and what is near can be told
// apart. `window.longThread.open(count, tag)` hands over a conversation whose ids begin with `tag`.

import { createRoot } from "react-dom/client";
import { useChatStore, type Message } from "../../../../../web/chat";
import { MessageList } from "../../../../../web/chat/messages";

declare global {
  interface Window {
    longThread: { open(count: number, tag: string): void };
  }
}

function message(index: number, tag: string): Message {
  const user = index % 2 === 0;
  const text = user
    ? `Pergunta número ${String(index)}`
    : `Resposta número ${String(index)}, com a fórmula $a_{${String(index)}} + ${tag}$.\n\n` +
      "```python\n" +
      `${tag} = ${String(index)}\n` +
      "```\n\n" +
      "Um parágrafo que ocupa espaço. ".repeat(30);
  return {
    id: `${tag}${String(index)}`,
    conversationId: tag,
    parentId: index === 0 ? null : `${tag}${String(index - 1)}`,
    role: user ? "user" : "assistant",
    content: [{ type: "text", text }],
    text,
    model: user ? null : "vorn/orvan-2",
    status: "complete",
    inputTokens: 0,
    outputTokens: 0,
    costUsd: 0,
    error: null,
    createdAt: new Date(Date.UTC(2026, 2, 2, 9, index)).toISOString(),
  };
}

window.longThread = {
  open(count, tag) {
    useChatStore.getState().setThread(
      tag,
      Array.from({ length: count }, (_, index) => message(index, tag)),
    );
  },
};

createRoot(document.getElementById("root")!).render(
  <div className="vn-main" style={{ height: "100vh" }}>
    <MessageList />
  </div>,
);
