// Page of the browser typing benchmark, driven from the outside through `window.typingBench`: the chat screen's
// main column with the long thread of the thread benchmark in the chat's own MessageList, and under it either the
// chat's Composer or a plain text area with the composer's class and nothing else (the floor).

import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { useChatStore, type Message } from "../../web/chat";
import { Composer } from "../../web/chat/composer";
import { OursThread } from "./oursThread";
import { ApiClient, TransportProvider } from "../../web/foundation";

type Mode = "composer" | "plain";

declare global {
  interface Window {
    typingBench: { open(mode: Mode, messages: Message[]): Promise<void> };
  }
}

/** Typing calls nothing of the service. */
class IdleClient extends ApiClient {
  async request(): Promise<Response> {
    return Response.json({});
  }
}

const noop = () => undefined;
const client = new IdleClient();
const nextFrame = () => new Promise<number>((resolve) => requestAnimationFrame(resolve));

function Screen({ mode }: { mode: Mode }) {
  return (
    <TransportProvider transport={client}>
      <div className="vn-main" style={{ height: "100vh" }}>
        <OursThread />
        {mode === "composer" ? (
          <Composer onSend={noop} draftKey="bench" />
        ) : (
          <div className="vn-composer-wrap">
            <div className="vn-composer-outer">
              <div className="vn-composer">
                <textarea className="vn-composer-input" rows={1} aria-label="Escreve uma mensagem…" />
              </div>
            </div>
          </div>
        )}
      </div>
    </TransportProvider>
  );
}

const container = document.getElementById("root")!;
let root = createRoot(container);

window.typingBench = {
  /** Mounts the column with the thread and the chosen box; answers once every message is shown and laid out. */
  async open(mode, messages) {
    root.unmount();
    container.replaceChildren();
    localStorage.clear();
    root = createRoot(container);
    useChatStore.getState().reset();
    flushSync(() => root.render(<Screen mode={mode} />));
    useChatStore.getState().setThread("c1", messages);
    while (container.querySelectorAll(".vn-thread-inner .vn-msg").length < messages.length) await nextFrame();
    const thread = container.querySelector<HTMLElement>(".vn-thread")!;
    thread.scrollTop = thread.scrollHeight;
    for (let i = 0; i < 10; i++) await nextFrame();
  },
};
