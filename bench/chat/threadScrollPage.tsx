// Page of the long-thread benchmark, driven from the outside through `window.threadBench`. A conversation is
// opened, scrolled from its end to its top, and a long reply streamed at its end, either in the chat's own message
// list (the store, MessageList with every message's actions, the stream controller painting once per frame) or in
// a minimal list that renders each message with react-markdown (memoised per message, the streamed reply's whole
// text rendered again on every delta). Both follow the end of the thread while a reply streams.

import { memo, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { flushSync } from "react-dom";
import { createRoot, type Root } from "react-dom/client";
import ReactMarkdown from "react-markdown";
import rehypeHighlight from "rehype-highlight";
import rehypeKatex from "rehype-katex";
import remarkGfm from "remark-gfm";
import remarkMath from "remark-math";
import { MarkdownView, useChatStore, type Message } from "../../web/chat";
import { ChatStreamController } from "../../web/chat/chatStreamController";
import type { ChatTransport } from "../../web/chat/chatTransport";
import { OursThread } from "./oursThread";

type Mode = "ours" | "baseline" | "peer";
type FrameFigures = { frames: number; longestFrameMs: number; wallMs: number };
type StreamFigures = FrameFigures & { deltas: number; longestWhileStreamingMs: number; finishingFrameMs: number };

declare global {
  interface Window {
    threadBench: {
      warmUp(): Promise<void>;
      open(mode: Mode, messages: Message[]): Promise<{ firstPaintMs: number; allShownMs: number; shown: number }>;
      scroll(stepPx: number): Promise<FrameFigures & { scrolledPx: number }>;
      stream(options: { text: string; deltaChars: number; intervalMs: number }): Promise<StreamFigures>;
    };
  }
}

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));
const nextFrame = () => new Promise<number>((resolve) => requestAnimationFrame(resolve));

/** Resolves just after the next frame has been painted: a task posted from the frame's callback runs after it. */
function afterNextPaint(): Promise<number> {
  return new Promise((resolve) =>
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(performance.now());
      channel.port2.postMessage(null);
    }),
  );
}

/** Frame gaps while `work` runs: how many frames, the longest one, and the wall time; `gaps` as [end, length]. */
async function watchFrames(work: () => Promise<void>): Promise<FrameFigures & { gaps: Array<[number, number]> }> {
  let running = true;
  const gaps: Array<[number, number]> = [];
  let last = await nextFrame();
  const started = performance.now();
  const loop = (now: number) => {
    gaps.push([now, now - last]);
    last = now;
    if (running) requestAnimationFrame(loop);
  };
  requestAnimationFrame(loop);
  await work();
  running = false;
  const longest = gaps.reduce((most, [, gap]) => Math.max(most, gap), 0);
  return { frames: gaps.length, longestFrameMs: longest, wallMs: performance.now() - started, gaps };
}

const longestGap = (gaps: Array<[number, number]>) => gaps.reduce((most, [, gap]) => Math.max(most, gap), 0);

function pieces(text: string, size: number): string[] {
  const out: string[] = [];
  for (let at = 0; at < text.length; at += size) out.push(text.slice(at, at + size));
  return out;
}

// ---------------------------------------------------------------------------------------------------------------
// Ours: the store, MessageList as the chat screen mounts it, the stream controller
// ---------------------------------------------------------------------------------------------------------------

const noop = () => undefined;

/** When the reply's last piece was handed over: frames that end later show the finished reply. */
let lastDeltaAt = 0;

function scriptedTransport(deltas: string[], intervalMs: number): ChatTransport {
  async function* events() {
    for (const text of deltas) {
      await sleep(intervalMs);
      yield { type: "delta", text };
    }
    await sleep(intervalMs);
    lastDeltaAt = performance.now();
    // For a trace of the run (`--trace`): where the frames that show the finished reply begin.
    performance.mark("bench-last-delta");
    yield { type: "done", reason: "end_turn" };
  }
  return {
    send: async () => ({ conversationId: "c1", messageId: "resposta-longa", events: events(), disconnect: noop }),
    resume: () => events(),
    stop: async () => undefined,
    warmup: async () => undefined,
    conversations: { get: async () => ({ messages: [] }), switchBranch: async () => [] },
  };
}

// ---------------------------------------------------------------------------------------------------------------
// Baseline: each message through react-markdown, the streamed reply rendered whole on every delta; the peer stack
// adds what peers' chat clients render with (tables, math with KaTeX, highlighted code)
// ---------------------------------------------------------------------------------------------------------------

const remarkPeer = [remarkGfm, remarkMath];
const rehypePeer = [rehypeKatex, rehypeHighlight];
let peerStack = false;

type Shown = { id: string; role: "user" | "assistant"; text: string };

const BaselineMessage = memo(function BaselineMessage({ role, text }: { role: Shown["role"]; text: string }) {
  if (role === "user") {
    return (
      <div className="vn-msg vn-msg-user">
        <div className="vn-bubble-user">{text}</div>
      </div>
    );
  }
  return (
    <div className="vn-msg vn-msg-assistant">
      <div className="vn-msg-body">
        <div className="vn-bubble-assistant">
          {peerStack ? (
            <ReactMarkdown remarkPlugins={remarkPeer} rehypePlugins={rehypePeer}>
              {text}
            </ReactMarkdown>
          ) : (
            <ReactMarkdown>{text}</ReactMarkdown>
          )}
        </div>
      </div>
    </div>
  );
});

let setBaseline: (update: (current: Shown[]) => Shown[]) => void = noop;

function BaselineThread() {
  const [messages, setMessages] = useState<Shown[]>([]);
  const scroller = useRef<HTMLDivElement>(null);
  const following = useRef(true);
  // The driver sets the messages once the page is mounted, through this one entry.
  useLayoutEffect(() => {
    setBaseline = setMessages;
  }, []);
  useLayoutEffect(() => {
    const element = scroller.current;
    if (element && following.current) element.scrollTop = element.scrollHeight;
  }, [messages]);
  return (
    <div
      ref={scroller}
      className="vn-thread"
      onScroll={(event) => {
        const element = event.currentTarget;
        following.current = element.scrollHeight - element.scrollTop - element.clientHeight < 80;
      }}
    >
      <div className="vn-thread-inner">
        {messages.map((message) => (
          <BaselineMessage key={message.id} role={message.role} text={message.text} />
        ))}
      </div>
    </div>
  );
}

// ---------------------------------------------------------------------------------------------------------------

const container = document.getElementById("root")!;
let root: Root | null = null;
let mode: Mode = "ours";

function mount(node: ReactNode) {
  root?.unmount();
  container.replaceChildren();
  root = createRoot(container);
  // The chat screen's main column: the thread fills the window's height and scrolls inside it.
  flushSync(() =>
    root!.render(
      <div className="vn-main" style={{ height: "100vh" }}>
        {node}
      </div>,
    ),
  );
}

const thread = () => container.querySelector<HTMLElement>(".vn-thread")!;
// Its messages at any depth: a long thread groups them in blocks.
const shownMessages = () => container.querySelectorAll(".vn-thread-inner .vn-msg").length;

window.threadBench = {
  /** Loads KaTeX and highlight.js, so that their one-time chunk loads are not measured. */
  async warmUp() {
    mount(<MarkdownView text={"$x^2$\n\n```python\nx = 1\n```\n\n```ts\nconst y = 2;\n```"} />);
    for (let i = 0; i < 2000; i++) {
      if (container.querySelector(".katex") && container.querySelectorAll("code span").length >= 2) break;
      await nextFrame();
    }
    mount(null);
  },

  /**
   * Mounts an empty thread, then hands it the conversation; answers the time until the first frame that shows it and
   * until every message is in the document.
   */
  async open(chosen, messages) {
    mode = chosen;
    peerStack = mode === "peer";
    useChatStore.getState().reset();
    mount(mode === "ours" ? <OursThread /> : <BaselineThread />);
    await afterNextPaint();
    const started = performance.now();
    if (mode === "ours") useChatStore.getState().setThread("c1", messages);
    else setBaseline(() => messages.map(({ id, role, text }) => ({ id, role, text })));
    // The first frame painted with the thread: what the reader sees, the view filled with its last messages and
    // the end in place. A long thread mounts its older messages over the next frames: the time until the last of
    // them is in the document is a figure of its own.
    let firstPaintMs: number | null = null;
    for (;;) {
      const painted = await afterNextPaint();
      const shown = shownMessages();
      if (firstPaintMs === null && shown > 0) firstPaintMs = painted - started;
      if (shown >= messages.length) {
        const element = thread();
        element.scrollTop = element.scrollHeight;
        await afterNextPaint();
        return { firstPaintMs: firstPaintMs ?? painted - started, allShownMs: painted - started, shown };
      }
    }
  },

  /** Scrolls the thread from where it is (its end) to its top, `stepPx` per frame. */
  async scroll(stepPx) {
    const element = thread();
    const from = element.scrollTop;
    const figures = await watchFrames(async () => {
      while (element.scrollTop > 0) {
        element.scrollTop = Math.max(0, element.scrollTop - stepPx);
        await nextFrame();
      }
      await nextFrame();
    });
    // Back to the end, where a reply is written.
    element.scrollTop = element.scrollHeight;
    await afterNextPaint();
    const { gaps: _gaps, ...rest } = figures;
    return { ...rest, scrolledPx: from };
  },

  /** A reply streamed at the end of the open thread, `deltaChars` every `intervalMs`. */
  async stream({ text, deltaChars, intervalMs }) {
    const deltas = pieces(text, deltaChars);
    const figures = await watchFrames(async () => {
      if (mode === "ours") {
        const controller = new ChatStreamController({
          store: useChatStore,
          transport: scriptedTransport(deltas, intervalMs),
          platform: { replaceUrl: noop },
          notify: { error: (message) => console.error(message) },
        });
        await controller.send("Escreve a análise completa");
      } else {
        setBaseline((current) => [
          ...current,
          { id: "pergunta-longa", role: "user", text: "Escreve a análise completa" },
          { id: "resposta-longa", role: "assistant", text: "" },
        ]);
        for (const delta of deltas) {
          await sleep(intervalMs);
          setBaseline((current) => {
            const last = current[current.length - 1]!;
            return [...current.slice(0, -1), { ...last, text: last.text + delta }];
          });
        }
        await sleep(intervalMs);
        lastDeltaAt = performance.now();
        performance.mark("bench-last-delta");
      }
      // The last paint: two frames after the end.
      await nextFrame();
      await nextFrame();
    });
    const { gaps, ...rest } = figures;
    return {
      ...rest,
      deltas: deltas.length,
      // The list's own last frame shows the finished message; the frames before it, the reply as it grows.
      longestWhileStreamingMs: longestGap(gaps.filter(([end]) => end <= lastDeltaAt)),
      finishingFrameMs: longestGap(gaps.filter(([end]) => end > lastDeltaAt)),
    };
  },
};
