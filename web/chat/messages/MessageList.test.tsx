import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { PlatformProvider, TransportProvider } from "../../foundation";
import { fakeFlowLayout } from "../../foundation/testing";
import { FakeApiClient } from "../composer/testing/fakeApiClient";
import { newUserMessage, type Message } from "../records";
import { useChatStore } from "../store/useChatStore";
import { fakePlatform } from "../testing/renderMarkdown";
import { MessageList, type MessageListProps } from "./MessageList";
import { threadFillDefaults } from "./threadFill";

function reply(id: string, text: string): Message {
  return { ...newUserMessage([{ type: "text", text }], "c1", null), id, role: "assistant", model: null };
}

const observers: Array<() => void> = [];
class FakeResizeObserver {
  constructor(private readonly callback: () => void) {
    observers.push(() => this.callback());
  }
  observe() {}
  disconnect() {}
}

function renderList(props: MessageListProps = {}) {
  return render(
    <TransportProvider transport={new FakeApiClient()}>
      <PlatformProvider adapter={fakePlatform()}>
        <MessageList {...props} />
      </PlatformProvider>
    </TransportProvider>,
  );
}

/** Gives the thread a size and a scroll position: jsdom lays nothing out. */
function layout(thread: HTMLElement, { scrollHeight, clientHeight, scrollTop }: Record<string, number>) {
  Object.defineProperty(thread, "scrollHeight", { configurable: true, value: scrollHeight });
  Object.defineProperty(thread, "clientHeight", { configurable: true, value: clientHeight });
  thread.scrollTop = scrollTop ?? 0;
}

beforeEach(() => {
  useChatStore.getState().reset();
  observers.length = 0;
  vi.stubGlobal("ResizeObserver", FakeResizeObserver);
});
afterEach(() => vi.unstubAllGlobals());

describe("MessageList", () => {
  it("shows the thread in order as a log, and offers verification on the last reply only", () => {
    const user = newUserMessage([{ type: "text", text: "Pergunta" }], "c1");
    useChatStore.getState().setThread("c1", [reply("a1", "Primeira"), user, reply("a2", "Segunda")]);
    renderList({ onVerify: vi.fn() });
    const log = screen.getByRole("log");
    expect(log.getAttribute("aria-live")).toBe("polite");
    expect(log.getAttribute("aria-atomic")).toBe("false");
    expect(Array.from(log.querySelectorAll(".vn-msg")).map((node) => node.id)).toEqual([
      "msg-a1",
      `msg-${user.id}`,
      "msg-a2",
    ]);
    expect(screen.getAllByRole("button", { name: "Verificar na web" })).toHaveLength(1);
    expect(document.getElementById("msg-a2")?.querySelector('[aria-label="Verificar na web"]')).toBeTruthy();
  });

  it("shows the reply being written in a busy region, announces it, and offers no verification meanwhile", () => {
    useChatStore.getState().setThread("c1", [reply("a1", "Feita")]);
    renderList({ onVerify: vi.fn(), pendingLabel: "A preparar" });
    act(() => useChatStore.getState().showPendingUser(newUserMessage([{ type: "text", text: "Mais" }], "c1", "a1")));
    const region = document.querySelector(".vn-streaming")!;
    expect(region.getAttribute("aria-busy")).toBe("true");
    expect(region.textContent).toContain("A preparar");
    expect(screen.getByText("A escrever a resposta…")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Verificar na web" })).toBeNull();

    act(() => {
      useChatStore.getState().startStreaming("r2");
      useChatStore.getState().setStreamingTool("web search");
    });
    expect(document.querySelector(".vn-streaming")?.textContent).toContain("A consultar web search");
  });

  it("keeps one element for a reply from the wait to the finished message, and never mounts it again", () => {
    useChatStore.getState().setThread("c1", [reply("a1", "Feita")]);
    renderList({ pendingLabel: "A preparar" });
    const store = useChatStore.getState();
    act(() => store.showPendingUser(newUserMessage([{ type: "text", text: "Mais" }], "c1", "a1")));
    const entry = document.querySelector(".vn-streaming")!;
    act(() => {
      store.startStreaming("r2");
      store.setStreamingText("Olá **mundo**");
    });
    expect(document.querySelector(".vn-streaming")).toBe(entry);
    const bold = entry.querySelector("strong")!;
    expect(bold.textContent).toBe("mundo");

    act(() => store.finishStreaming(reply("r2", "Olá **mundo**")));
    expect(document.getElementById("msg-r2")).toBe(entry);
    expect(entry.querySelector("strong")).toBe(bold);
    expect(entry.className).not.toContain("vn-streaming");
    expect(entry.hasAttribute("aria-busy")).toBe(false);
    expect(entry.hasAttribute("aria-live")).toBe(false);
    expect(document.querySelector('.vn-sr-only[role="status"]')?.textContent).toBe("");

    // The next reply is an entry of its own; the finished one stays as it is.
    act(() => store.showPendingUser(newUserMessage([{ type: "text", text: "E agora?" }], "c1", "r2")));
    const next = document.querySelector(".vn-streaming");
    expect(next).not.toBe(entry);
    act(() => {
      store.startStreaming("r3");
      store.failStreaming("A geração falhou.", { ...reply("r3", "Meia"), status: "error", error: "Cortada" });
    });
    expect(document.getElementById("msg-r3")).toBe(next);
    expect(document.getElementById("msg-r2")).toBe(entry);
    expect(Array.from(document.querySelectorAll(".vn-msg")).map((node) => node.id)).toEqual([
      "msg-a1",
      expect.stringMatching(/^msg-/),
      "msg-r2",
      expect.stringMatching(/^msg-/),
      "msg-r3",
    ]);
  });

  it("after a send that failed with nothing written, the next reply still gets its own entry", () => {
    useChatStore.getState().setThread("c1", []);
    renderList();
    const store = useChatStore.getState();
    act(() => {
      store.startStreaming("r1");
      store.failStreaming("Sem ligação ao servidor.");
    });
    expect(document.querySelector(".vn-streaming")).toBeNull();
    act(() => {
      store.startStreaming("r2");
      store.setStreamingText("Agora sim");
      store.finishStreaming(reply("r2", "Agora sim"));
    });
    expect(document.getElementById("msg-r2")?.textContent).toContain("Agora sim");
    expect(document.querySelectorAll(".vn-msg")).toHaveLength(1);
  });

  it("shows the failure of a send under the thread", () => {
    renderList();
    act(() => useChatStore.getState().failStreaming("Sem ligação ao servidor. Verifica a internet e tenta de novo."));
    const alert = screen.getByRole("alert");
    expect(alert.className).toBe("vn-error");
    expect(alert.textContent).toBe("Sem ligação ao servidor. Verifica a internet e tenta de novo.");
  });

  it("follows the end while the user is there and offers the way back once scrolled up", () => {
    useChatStore.getState().setThread("c1", [reply("a1", "Olá")]);
    renderList();
    const thread = document.querySelector<HTMLElement>(".vn-thread")!;

    layout(thread, { scrollHeight: 1000, clientHeight: 400, scrollTop: 0 });
    act(() => observers.forEach((grow) => grow()));
    expect(thread.scrollTop).toBe(1000);

    // 100 px from the end: no longer following.
    layout(thread, { scrollHeight: 1000, clientHeight: 400, scrollTop: 500 });
    fireEvent.scroll(thread);
    layout(thread, { scrollHeight: 1600, clientHeight: 400, scrollTop: 500 });
    act(() => observers.forEach((grow) => grow()));
    expect(thread.scrollTop).toBe(500);

    fireEvent.click(screen.getByRole("button", { name: "Ir para o fim" }));
    expect(thread.scrollTop).toBe(1600);
    expect(screen.queryByRole("button", { name: "Ir para o fim" })).toBeNull();
  });

  it("counts 79 px from the bottom as the end", () => {
    renderList();
    const thread = document.querySelector<HTMLElement>(".vn-thread")!;
    layout(thread, { scrollHeight: 1000, clientHeight: 400, scrollTop: 521 });
    fireEvent.scroll(thread);
    expect(screen.queryByRole("button", { name: "Ir para o fim" })).toBeNull();
    layout(thread, { scrollHeight: 1000, clientHeight: 400, scrollTop: 520 });
    fireEvent.scroll(thread);
    expect(screen.getByRole("button", { name: "Ir para o fim" })).toBeTruthy();
  });
});

// Each case mounts a few hundred messages, which jsdom takes a while over on a loaded machine.
describe("MessageList, a long thread", { timeout: 30_000 }, () => {
  const thread = (count: number) => Array.from({ length: count }, (_, i) => reply(`m${i + 1}`, `Mensagem ${i + 1}`));
  const shownIds = () => Array.from(document.querySelectorAll(".vn-thread-inner .vn-msg"), (node) => node.id);
  /** Runs frames and the tasks after them until the count stops growing; answers the counts seen. */
  function fillSteps(): number[] {
    const counts = [shownIds().length];
    for (let i = 0; i < 20; i++) {
      act(() => {
        vi.advanceTimersByTime(20);
      });
      const now = shownIds().length;
      if (now !== counts.at(-1)) counts.push(now);
    }
    return counts;
  }

  beforeEach(() => {
    vi.useFakeTimers({
      toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "performance"],
    });
  });
  afterEach(() => vi.useRealTimers());

  it("mounts a thread of up to 150 messages at once", () => {
    useChatStore.getState().setThread("c1", thread(150));
    renderList();
    expect(shownIds()).toHaveLength(150);
    expect(screen.getByRole("log").getAttribute("aria-busy")).toBeNull();
  });

  it("shows the last messages of a longer one first, then the older ones above them a step per frame", () => {
    const messages = thread(200);
    useChatStore.getState().setThread("c1", messages);
    renderList();
    const log = screen.getByRole("log");
    expect(shownIds()).toEqual(messages.slice(-60).map((message) => `msg-${message.id}`));
    expect(log.getAttribute("aria-busy")).toBe("true");
    const counts = fillSteps();
    // 60, then 60 more, then the step doubles, as nothing took time here.
    expect(counts).toEqual([60, 120, 200]);
    expect(counts.at(-1)).toBe(200);
    expect(shownIds()).toEqual(messages.map((message) => `msg-${message.id}`));
    expect(log.getAttribute("aria-busy")).toBeNull();
  });

  it("sizes each step from what it cost until its frame was painted, not only from rendering it", () => {
    // Every frame comes 160 ms after it was asked for: the page's style, layout and paint of the step, four times
    // what a step should cost.
    const frame = vi
      .spyOn(window, "requestAnimationFrame")
      .mockImplementation((paint) => window.setTimeout(() => paint(performance.now()), 160));
    useChatStore.getState().setThread("c1", thread(400));
    renderList();
    const counts = [shownIds().length];
    for (let i = 0; i < 3; i++) {
      act(() => {
        vi.advanceTimersByTime(161);
      });
      counts.push(shownIds().length);
    }
    frame.mockRestore();
    // 60 first, the first step 60 more; it took a frame of a little over 160 ms, so the next one is about a quarter
    // of it, and the one after that the fewest.
    const [first = 0, second = 0, third = 0, fourth = 0] = counts;
    expect([first, second]).toEqual([60, 120]);
    expect(third - second).toBeGreaterThanOrEqual(threadFillDefaults.minStep);
    expect(third - second).toBeLessThanOrEqual(15);
    expect(fourth - third).toBe(threadFillDefaults.minStep);
  });

  it("mounts every message at once before printing", () => {
    useChatStore.getState().setThread("c1", thread(200));
    renderList();
    act(() => {
      window.dispatchEvent(new Event("beforeprint"));
    });
    expect(shownIds()).toHaveLength(200);
  });

  it.each<[string, number, (added: number) => number]>([
    ["scrolled up, the view is kept where it is", 1000, (added) => 1000 + 100 * added],
    ["at the end, the view follows the end", 5600, (added) => 100 * (60 + added) - 400],
  ])("as older messages are mounted above it: %s", (_name, scrolledTo, expected) => {
    // 100 px per message.
    const layout = fakeFlowLayout(400, (element) => (element.classList.contains("vn-msg") ? 100 : undefined));
    useChatStore.getState().setThread("c1", thread(200));
    renderList();
    layout.lay(document.querySelector<HTMLElement>(".vn-thread")!);
    layout.scrollTo(scrolledTo);
    layout.resized();
    const before = shownIds().length;
    act(() => {
      vi.advanceTimersByTime(20);
    });
    const added = shownIds().length - before;
    expect(added).toBeGreaterThan(0);
    // After layout, before the paint.
    layout.resized();
    expect(document.querySelector<HTMLElement>(".vn-thread")!.scrollTop).toBe(expected(added));
  });

  describe("opened with more than 150 messages", () => {
    const messages = thread(430);
    const inBlocks = () =>
      Array.from(document.querySelectorAll(".vn-thread-block"), (block) =>
        Array.from(block.querySelectorAll(":scope > .vn-msg"), (node) => node.id),
      );

    it("groups them in blocks of 25 from the first message, the first frame showing the last 60", () => {
      useChatStore.getState().setThread("c1", messages);
      renderList();
      const ids = (start: number, end?: number) => messages.slice(start, end).map((message) => `msg-${message.id}`);
      expect(inBlocks()).toEqual([ids(370, 375), ids(375, 400), ids(400, 425), ids(425)]);
      fillSteps();
      const blocks = inBlocks();
      expect(blocks.map((ids) => ids.length)).toEqual([...Array<number>(17).fill(25), 5]);
      expect(blocks.flat()).toEqual(messages.map((message) => `msg-${message.id}`));
      expect(screen.getByRole("log").getAttribute("aria-busy")).toBeNull();
    });

    it("keeps a block's elements as older messages are mounted into it and above it", () => {
      useChatStore.getState().setThread("c1", messages);
      renderList();
      const last = document.getElementById("msg-m430");
      const firstShown = document.getElementById("msg-m371");
      fillSteps();
      expect(document.getElementById("msg-m430")).toBe(last);
      expect(document.getElementById("msg-m371")).toBe(firstShown);
    });

    it("mounts every block before printing", () => {
      useChatStore.getState().setThread("c1", messages);
      renderList();
      act(() => {
        window.dispatchEvent(new Event("beforeprint"));
      });
      expect(inBlocks().flat()).toHaveLength(430);
    });

    it("writes a new reply after the blocks, and keeps its element once it is a message", () => {
      useChatStore.getState().setThread("c1", messages);
      renderList({ onVerify: () => undefined });
      fillSteps();
      // The last message the thread was opened with offers verification from inside its block.
      expect(document.querySelector("#msg-m430 [aria-label='Verificar na web']")).not.toBeNull();
      const store = useChatStore.getState();
      act(() => store.showPendingUser(newUserMessage([{ type: "text", text: "Mais" }], "c1", "m430")));
      act(() => {
        store.startStreaming("r2");
        store.setStreamingText("Olá");
      });
      const entry = document.querySelector(".vn-streaming")!;
      expect(entry.parentElement).toBe(screen.getByRole("log"));
      act(() => store.finishStreaming(reply("r2", "Olá")));
      expect(document.getElementById("msg-r2")).toBe(entry);
      expect(document.querySelector("#msg-m430 [aria-label='Verificar na web']")).toBeNull();
      expect(entry.querySelector("[aria-label='Verificar na web']")).not.toBeNull();
      expect(inBlocks().flat()).toHaveLength(430);
    });
  });

  it("starts afresh for another conversation", () => {
    useChatStore.getState().setThread("c1", thread(200));
    renderList();
    fillSteps();
    act(() => useChatStore.getState().setThread("c2", thread(300)));
    expect(shownIds()).toHaveLength(60);
  });
});
