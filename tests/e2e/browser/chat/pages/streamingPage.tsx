// Test page of the streaming check: the chat store and MarkdownView, driven by the chat's stream controller against
// the stand-in. The test calls `window.chatTest` from the outside.

import { createRoot } from "react-dom/client";
import { DesktopApiClient } from "../../../../../web/foundation";
import { MarkdownView, useChatStore, type Message } from "../../../../../web/chat";
import { ChatStreamController } from "../../../../../web/chat/chatStreamController";

declare global {
  interface Window {
    chatTest: ChatTest;
  }
}

type RunResult = {
  text: string;
  status: string;
  error: string | null;
  /** Painted texts that were not a prefix of the expected text. */
  strayPaints: string[];
  /** The final message rendered as its view shows it, and the uncut text rendered on its own. */
  renderedMatches: boolean;
};

type ChatTest = {
  configure(serviceUrl: string, token: string, delayScale: number): void;
  /** Sends `prompt` `runs` times in a row, each in a new conversation, checking every paint against `expected`. */
  runMany(prompt: string, expected: string, runs: number): Promise<RunResult[]>;
};

function AssistantView({ message }: { message: Message }) {
  return (
    <div className="vn-msg vn-msg-assistant" data-id={message.id}>
      <div className="vn-msg-body">
        <div className="vn-bubble-assistant">
          <MarkdownView text={message.text} />
        </div>
      </div>
    </div>
  );
}

function Thread() {
  const messages = useChatStore((state) => state.messages);
  const streamingId = useChatStore((state) => state.streamingId);
  const streamingText = useChatStore((state) => state.streamingText);
  return (
    <div className="vn-thread">
      <div className="vn-thread-inner">
        {messages.map((message) =>
          message.role === "assistant" ? (
            <AssistantView key={message.id} message={message} />
          ) : (
            <div key={message.id} className="vn-msg vn-msg-user">
              <div className="vn-bubble-user">{message.text}</div>
            </div>
          ),
        )}
        {streamingId !== null && (
          <div className="vn-msg vn-msg-assistant vn-streaming">
            <div className="vn-msg-body">
              <div className="vn-bubble-assistant">
                <MarkdownView text={streamingText} streaming />
              </div>
            </div>
          </div>
        )}
      </div>
    </div>
  );
}

function Reference({ text }: { text: string }) {
  return (
    <div id="reference" hidden>
      <MarkdownView text={text} />
    </div>
  );
}

const container = document.getElementById("root")!;
const root = createRoot(container);
let reference = "";
const render = () =>
  root.render(
    <>
      <Thread />
      <Reference text={reference} />
    </>,
  );
render();

let controller: ChatStreamController | null = null;
const notices: string[] = [];

const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

/** The rendered reference, once its formulas and code are typeset (the libraries load on first use). */
async function referenceHtml(text: string): Promise<string> {
  reference = text;
  render();
  const element = document.getElementById("reference")!;
  for (let i = 0; i < 500; i++) {
    await nextFrame();
    const math = element.querySelectorAll(".vn-math").length;
    const typeset = element.querySelectorAll(".vn-math .katex").length;
    const code = element.querySelectorAll("code[data-linguagem]").length;
    const highlighted = element.querySelectorAll("code[data-linguagem] span").length;
    if (element.childElementCount > 0 && math === typeset && (code === 0 || highlighted > 0)) return element.innerHTML;
  }
  throw new Error("a fórmula ou o código de referência nunca ficou pronto");
}

window.chatTest = {
  configure(serviceUrl, token, delayScale) {
    const transport = new DesktopApiClient(serviceUrl, token, () => notices.push("sessão terminada"));
    controller = new ChatStreamController({
      store: useChatStore,
      transport,
      platform: { replaceUrl: () => undefined },
      notify: { error: (text) => notices.push(text) },
      // The resume waits of 250, 500 and 1,000 ms, scaled down so that hundreds of cuts fit in a short run.
      sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms * delayScale)),
    });
  },

  async runMany(prompt, expected, runs) {
    if (!controller) throw new Error("configure first");
    const wanted = await referenceHtml(expected);
    const results: RunResult[] = [];
    for (let run = 0; run < runs; run++) {
      useChatStore.getState().reset();
      const strayPaints: string[] = [];
      const unsubscribe = useChatStore.subscribe((state) => {
        if (state.streamingId !== null && !expected.startsWith(state.streamingText))
          strayPaints.push(state.streamingText);
      });
      try {
        await controller.send(prompt);
      } finally {
        unsubscribe();
      }
      await nextFrame();
      const state = useChatStore.getState();
      const last = state.messages.at(-1);
      const view = last ? container.querySelector(`[data-id="${CSS.escape(last.id)}"] .vn-bubble-assistant`) : null;
      results.push({
        text: last?.role === "assistant" ? last.text : "",
        status: last?.status ?? "",
        error: state.error ?? last?.error ?? (notices.length > 0 ? notices.join(" | ") : null),
        strayPaints,
        renderedMatches: view?.innerHTML === wanted,
      });
    }
    return results;
  },
};
