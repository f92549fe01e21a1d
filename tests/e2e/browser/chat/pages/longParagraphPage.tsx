// Test page of a very long answer: the chat's own MessageList holding a question and an answer of one line far over
// the length that is shown whole. `window.longParagraph.open(chars)` hands over that conversation and answers the
// text the paragraph must show once every piece is in, from the inline pass over the whole line.

import { renderToStaticMarkup } from "react-dom/server";
import { createRoot } from "react-dom/client";
import { useChatStore, type Message } from "../../../../../web/chat";
import { renderInline } from "../../../../../web/chat/markdown/renderInline";
import { MessageList } from "../../../../../web/chat/messages";
import { message as completeMessage } from "../../../../../web/chat/testing/messageFixture";

declare global {
  interface Window {
    longParagraph: { open(chars: number): string };
  }
}

/** About `chars` characters of prose on one line, with marks, code spans and links; its last word is "FIM". */
function oneLine(chars: number): string {
  const words: string[] = [];
  for (let n = 0, size = 0; size < chars; n++) {
    const word =
      n % 50 === 0
        ? `**ponto ${String(n)}**`
        : n % 37 === 0
          ? `\`valor ${String(n)}\``
          : n % 41 === 0
            ? `[ligação ${String(n)}](https://a.pt/${String(n)})`
            : `palavra${String(n % 97)}`;
    words.push(word);
    size += word.length + 1;
  }
  return `${words.join(" ")} FIM`;
}

function message(id: string, role: Message["role"], text: string): Message {
  const answer = role === "assistant";
  return completeMessage(id, {
    parentId: answer ? "m1" : null,
    role,
    content: [{ type: "text", text }],
    text,
    model: answer ? "vorn/orvan-2" : null,
  });
}

window.longParagraph = {
  open(chars) {
    const text = oneLine(chars);
    useChatStore
      .getState()
      .setThread("c1", [message("m1", "user", "Responde, por favor."), message("m2", "assistant", text)]);
    const whole = document.createElement("div");
    whole.innerHTML = renderToStaticMarkup(<>{renderInline(text)}</>);
    return whole.textContent;
  },
};

createRoot(document.getElementById("root")!).render(
  <div className="vn-main" style={{ height: "100vh" }}>
    <MessageList />
  </div>,
);
