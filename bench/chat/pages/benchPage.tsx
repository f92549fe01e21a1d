// Page of the chat benchmarks, driven from the outside through `window.chatBench`:
// - stream: a reply streamed through the chat's stream controller into the store and MarkdownView (painted once
//   per frame), or the baseline that re-renders the whole text with react-markdown on every delta;
// - throughput: MarkdownView rendering a corpus into the DOM, and markdown-it rendering it to a string.

import MarkdownIt from "markdown-it";
import { useLayoutEffect, useState, type ReactNode } from "react";
import { flushSync } from "react-dom";
import { createRoot, type Root } from "react-dom/client";
import ReactMarkdown from "react-markdown";
import rehypeHighlight from "rehype-highlight";
import rehypeKatex from "rehype-katex";
import remarkGfm from "remark-gfm";
import remarkMath from "remark-math";
import { MarkdownView, useChatStore, type Message } from "../../../web/chat";
import { ChatStreamController } from "../../../web/chat/chatStreamController";
import type { ChatTransport } from "../../../web/chat/chatTransport";
import { fenceParts, headingParts, mathBlockFormula, quoteLines, splitBlocks } from "../../../web/chat/markdown/blocks";
import { highlightLanguage } from "../../../web/chat/markdown/codeLanguages";
import { katex } from "../../../web/chat/markdown/katex-preguicoso";
import { findMathSpans } from "../../../web/chat/markdown/mathSpans";
import { realcarHtml } from "../../../web/chat/markdown/realce-preguicoso";
import { parseListTree, type ListNode } from "../../../web/chat/markdown/listTree";
import { renderInline } from "../../../web/chat/markdown/renderInline";
import { parseTable } from "../../../web/chat/markdown/tables";

type StreamOptions = {
  mode: "ours" | "ours-remount" | "baseline";
  text: string;
  deltaChars: number;
  intervalMs: number;
};
type StreamResult = { wallMs: number; deltas: number; frames: number; longestFrameMs: number; renderedChars: number };
type ThroughputResult = { label: string; passesMs: number[] };

declare global {
  interface Window {
    chatBench: {
      warmUp(): Promise<void>;
      stream(options: StreamOptions): Promise<StreamResult>;
      throughput(corpus: string, passes: number): Promise<ThroughputResult[]>;
    };
  }
}

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));
const nextFrame = () => new Promise<number>((resolve) => requestAnimationFrame(resolve));

function pieces(text: string, size: number): string[] {
  const out: string[] = [];
  for (let at = 0; at < text.length; at += size) out.push(text.slice(at, at + size));
  return out;
}

/** Frame gaps while `work` runs: how many frames and the longest one. */
async function watchFrames<T>(work: () => Promise<T>): Promise<{ result: T; frames: number; longestFrameMs: number }> {
  let running = true;
  let frames = 0;
  let longest = 0;
  let last = await nextFrame();
  const loop = (now: number) => {
    frames++;
    longest = Math.max(longest, now - last);
    last = now;
    if (running) requestAnimationFrame(loop);
  };
  requestAnimationFrame(loop);
  const result = await work();
  running = false;
  return { result, frames, longestFrameMs: longest };
}

// ---------------------------------------------------------------------------------------------------------------
// Ours: the store, the stream controller, MarkdownView
// ---------------------------------------------------------------------------------------------------------------

/**
 * The reply while it streams and once it is finished. With `sameSlot` both are one keyed element, so the last paint
 * reuses the rendered blocks; without, the finished message mounts a fresh view, as a list that renders the
 * streaming reply apart from the messages would.
 */
function OursThread({ sameSlot }: { sameSlot: boolean }) {
  const messages = useChatStore((state) => state.messages);
  const streamingId = useChatStore((state) => state.streamingId);
  const streamingText = useChatStore((state) => state.streamingText);
  const replies = messages
    .filter((message: Message) => message.role === "assistant")
    .map((message) => ({ key: message.id, text: message.text, streaming: false }));
  if (streamingId !== null)
    replies.push({ key: sameSlot ? streamingId : `a-transmitir-${streamingId}`, text: streamingText, streaming: true });
  return (
    <div className="vn-thread-inner">
      {replies.map((reply) => (
        <div key={reply.key} className="vn-bubble-assistant">
          <MarkdownView text={reply.text} streaming={reply.streaming} />
        </div>
      ))}
    </div>
  );
}

function scriptedTransport(deltas: string[], intervalMs: number): ChatTransport {
  async function* events() {
    for (const text of deltas) {
      await sleep(intervalMs);
      yield { type: "delta", text };
    }
    yield { type: "done", reason: "end_turn" };
  }
  return {
    send: async () => ({ conversationId: "c1", messageId: "r1", events: events(), disconnect: () => undefined }),
    resume: () => events(),
    stop: async () => undefined,
    warmup: async () => undefined,
    conversations: { get: async () => ({ messages: [] }), switchBranch: async () => [] },
  };
}

// ---------------------------------------------------------------------------------------------------------------
// Baseline: the whole text through react-markdown on every delta
// ---------------------------------------------------------------------------------------------------------------

let appendBaseline: (text: string) => void = () => undefined;

function BaselineThread() {
  const [text, setText] = useState("");
  // The driver appends once the page is mounted, through this one entry.
  useLayoutEffect(() => {
    appendBaseline = (delta) => flushSync(() => setText((current) => current + delta));
  }, []);
  return (
    <div className="vn-thread-inner">
      <div className="vn-bubble-assistant">
        <ReactMarkdown>{text}</ReactMarkdown>
      </div>
    </div>
  );
}

// ---------------------------------------------------------------------------------------------------------------

/** Where a first pass goes: KaTeX on every formula of the corpus and highlight.js on every code block, alone. */
function libraryTime(text: string): { katexMs: number; highlightMs: number } {
  const formulas: Array<[string, boolean]> = [];
  const code: Array<[string, string]> = [];
  for (const block of splitBlocks(text, false)) {
    if (block.kind === "math") formulas.push([mathBlockFormula(block.source), true]);
    else if (block.kind === "fence") {
      const { lang, code: body } = fenceParts(block.source);
      const language = highlightLanguage(lang);
      if (language !== null) code.push([body, language]);
    } else for (const span of findMathSpans(block.source)) formulas.push([span.tex, span.bloco]);
  }
  let start = performance.now();
  for (const [tex, displayMode] of formulas)
    katex.renderToString(tex, { throwOnError: false, output: "htmlAndMathml", displayMode });
  const katexMs = performance.now() - start;
  start = performance.now();
  for (const [body, language] of code) realcarHtml(body, language);
  return { katexMs, highlightMs: performance.now() - start };
}

/** Every block split and its inline text parsed, as MarkdownBlock does before React renders it. */
function parseOnly(text: string): number {
  let count = 0;
  const inline = (line: string) => {
    const node = renderInline(line);
    count += Array.isArray(node) ? node.length : 1;
  };
  const list = (node: ListNode) => {
    for (const item of node.items) {
      inline(item.text.join(" "));
      item.children.forEach(list);
    }
  };
  for (const block of splitBlocks(text, false)) {
    switch (block.kind) {
      case "paragraph":
        block.source.split("\n").forEach(inline);
        break;
      case "quote":
        quoteLines(block.source).forEach(inline);
        break;
      case "heading":
        inline(headingParts(block.source).text);
        break;
      case "list":
        parseListTree(block.source.split("\n")).forEach(list);
        break;
      case "table": {
        const table = parseTable(block.source);
        table.header?.forEach(inline);
        table.rows.forEach((row) => row.forEach(inline));
        break;
      }
      default:
        count++;
    }
  }
  return count;
}

const container = document.getElementById("root")!;
let root: Root | null = null;

function mount(node: ReactNode) {
  root?.unmount();
  container.replaceChildren();
  root = createRoot(container);
  flushSync(() => root!.render(<div className="vn-thread">{node}</div>));
}

async function until(check: () => boolean, what: string) {
  for (let i = 0; i < 2000; i++) {
    if (check()) return;
    await nextFrame();
  }
  throw new Error(`nunca ficou pronto: ${what}`);
}

window.chatBench = {
  /** Loads KaTeX and highlight.js, so that their one-time chunk loads are not measured. */
  async warmUp() {
    mount(<MarkdownView text={"$x^2$\n\n```python\nx = 1\n```"} />);
    await until(
      () => container.querySelector(".katex") !== null && container.querySelector("code span") !== null,
      "bibliotecas",
    );
    mount(null);
  },

  async stream({ mode, text, deltaChars, intervalMs }) {
    const deltas = pieces(text, deltaChars);
    useChatStore.getState().reset();
    mount(mode === "baseline" ? <BaselineThread /> : <OursThread sameSlot={mode === "ours"} />);
    const started = performance.now();
    const { frames, longestFrameMs } = await watchFrames(async () => {
      if (mode !== "baseline") {
        const controller = new ChatStreamController({
          store: useChatStore,
          transport: scriptedTransport(deltas, intervalMs),
          platform: { replaceUrl: () => undefined },
          notify: { error: (message) => console.error(message) },
        });
        await controller.send("Escreve a análise completa");
      } else {
        for (const delta of deltas) {
          await sleep(intervalMs);
          appendBaseline(delta);
        }
      }
      // The last paint: two frames after the end.
      await nextFrame();
      await nextFrame();
    });
    const wallMs = performance.now() - started;
    const renderedChars = container.textContent.length;
    mount(null);
    return { wallMs, deltas: deltas.length, frames, longestFrameMs, renderedChars };
  },

  async throughput(corpus, passes) {
    const md = new MarkdownIt();
    const ours: number[] = [];
    const theirs: number[] = [];
    const oursParse: number[] = [];
    const theirsParse: number[] = [];
    const peer: number[] = [];
    for (let pass = 0; pass < passes; pass++) {
      // The parse alone: our block split and inline pass (to elements, without React rendering them), against
      // markdown-it's block and inline tokens.
      let start = performance.now();
      const parsed = parseOnly(corpus);
      oursParse.push(performance.now() - start);
      start = performance.now();
      const tokens = md.parse(corpus, {});
      theirsParse.push(performance.now() - start);
      if (parsed === 0 || tokens.length === 0) throw new Error("uma das análises devolveu nada");

      // The peer stack into the DOM: it has no cache, every pass typesets and highlights again.
      const peerHost = document.createElement("div");
      document.body.append(peerHost);
      const peerView = createRoot(peerHost);
      start = performance.now();
      flushSync(() =>
        peerView.render(
          <ReactMarkdown remarkPlugins={[remarkGfm, remarkMath]} rehypePlugins={[rehypeKatex, rehypeHighlight]}>
            {corpus}
          </ReactMarkdown>,
        ),
      );
      peer.push(performance.now() - start);
      peerView.unmount();
      peerHost.remove();

      const host = document.createElement("div");
      document.body.append(host);
      const view = createRoot(host);
      start = performance.now();
      flushSync(() => view.render(<MarkdownView text={corpus} />));
      ours.push(performance.now() - start);
      view.unmount();
      host.remove();

      start = performance.now();
      const html = md.render(corpus);
      theirs.push(performance.now() - start);
      if (html.length === 0) throw new Error("markdown-it devolveu nada");
      await nextFrame();
    }
    const { katexMs, highlightMs } = libraryTime(corpus);
    return [
      { label: "MarkdownView into the DOM", passesMs: ours },
      { label: "markdown-it to a string", passesMs: theirs },
      { label: "our block and inline parse", passesMs: oursParse },
      { label: "markdown-it parse", passesMs: theirsParse },
      { label: "peer stack into the DOM", passesMs: peer },
      { label: "KaTeX on every formula", passesMs: [katexMs] },
      { label: "highlight.js on every block", passesMs: [highlightMs] },
    ];
  },
};
