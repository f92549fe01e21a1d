import { act } from "@testing-library/react";
import { renderToStaticMarkup } from "react-dom/server";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { renderMarkdown } from "../testing/renderMarkdown";
import { firstPieces, longParagraphChars, pieceChars } from "./longLine";
import { renderInline } from "./renderInline";

/** About `chars` characters of prose on one line, with marks and code spans. */
function oneLine(chars: number): string {
  const words: string[] = [];
  for (let n = 0, size = 0; size < chars; n++) {
    const word = n % 50 === 0 ? `**ponto ${n}**` : n % 37 === 0 ? `\`valor_${n}\`` : `palavra${n % 97}`;
    words.push(word);
    size += word.length + 1;
  }
  return words.join(" ");
}

/** The text that the line's inline pass shows, as the ordinary paragraph would. */
function textOf(line: string): string {
  const element = document.createElement("div");
  element.innerHTML = renderToStaticMarkup(<>{renderInline(line)}</>);
  return element.textContent;
}

const pieceCount = (root: HTMLElement) => root.querySelectorAll("p.vn-paragraph > .vn-paragraph-piece").length;

/** Runs frames and the tasks after them until nothing more is mounted. */
function runFrames() {
  for (let i = 0; i < 40; i++) {
    act(() => {
      vi.advanceTimersByTime(20);
    });
  }
}

// Renders of paragraphs of some 250 KiB in a simulated page: slow on a loaded machine, so room to finish.
describe("a paragraph longer than the bound", { timeout: 60_000 }, () => {
  const line = oneLine(longParagraphChars + 12 * pieceChars);

  beforeEach(() => {
    vi.useFakeTimers({
      toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "performance"],
    });
  });
  afterEach(() => vi.useRealTimers());

  it("shows its first pieces at once and the rest a step per frame, in one paragraph with the same text", () => {
    const { root } = renderMarkdown(line);
    const paragraphs = root.querySelectorAll("p.vn-paragraph");
    expect(paragraphs).toHaveLength(1);
    expect(pieceCount(root)).toBe(firstPieces);
    expect(paragraphs[0]?.getAttribute("aria-busy")).toBe("true");
    runFrames();
    expect(pieceCount(root)).toBeGreaterThanOrEqual(7);
    expect(root.querySelectorAll("p.vn-paragraph")).toHaveLength(1);
    expect(paragraphs[0]?.getAttribute("aria-busy")).toBeNull();
    expect(paragraphs[0]?.textContent).toBe(textOf(line));
  });

  it("shows all of itself before printing, and when it is mounted while the page prints", () => {
    const shown = renderMarkdown(line);
    act(() => {
      window.dispatchEvent(new Event("beforeprint"));
    });
    expect(shown.root.querySelector("p.vn-paragraph")?.textContent).toBe(textOf(line));
    shown.unmount();
    // A thread mounts its older messages from its own "beforeprint" listener.
    const later = renderMarkdown(`${line} fim`);
    expect(later.root.querySelector("p.vn-paragraph")?.textContent).toBe(textOf(`${line} fim`));
    later.unmount();
    act(() => {
      window.dispatchEvent(new Event("afterprint"));
    });
    expect(pieceCount(renderMarkdown(line).root)).toBe(firstPieces);
  });

  it("grows as a streamed reply does, keeping the pieces already shown", () => {
    const { root, rerenderText } = renderMarkdown(line.slice(0, longParagraphChars + pieceChars), { streaming: true });
    runFrames();
    const first = root.querySelector(".vn-paragraph-piece");
    for (let at = longParagraphChars + 2 * pieceChars; at <= line.length; at += pieceChars) {
      rerenderText(line.slice(0, at), true);
      runFrames();
      expect(root.querySelector("p.vn-paragraph")?.textContent).toBe(textOf(line.slice(0, at)));
    }
    rerenderText(line);
    expect(root.querySelector(".vn-paragraph-piece")).toBe(first);
    expect(root.querySelector("p.vn-paragraph")?.textContent).toBe(textOf(line));
  });

  it("takes its pieces again a step per frame when its text changes near the start", () => {
    const { root, rerenderText } = renderMarkdown(line);
    runFrames();
    expect(pieceCount(root)).toBeGreaterThan(2 * firstPieces);
    const changed = `Nova ${line}`;
    rerenderText(changed);
    expect(pieceCount(root)).toBe(firstPieces);
    runFrames();
    expect(root.querySelector("p.vn-paragraph")?.textContent).toBe(textOf(changed));
  });

  it("and a paragraph within the bound stays one run of text", () => {
    const { root } = renderMarkdown(line.slice(0, longParagraphChars - 100));
    expect(root.querySelector(".vn-paragraph-piece")).toBeNull();
  });
});
