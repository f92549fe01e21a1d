import { act, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useComposerInput } from "./useComposerInput";

function Box({ text }: { text: string }) {
  const { setInput } = useComposerInput(undefined, text);
  return <textarea ref={setInput} className="vn-composer-input" rows={1} value={text} readOnly />;
}

/** jsdom lays nothing out: a text area's content height here is its lines at its font size, line height 1.55. */
function contentHeight(this: HTMLTextAreaElement) {
  const fontSize = parseFloat(getComputedStyle(this).fontSize);
  return Math.ceil(Math.max(1, this.value.split("\n").length) * fontSize * 1.55 + 4.8);
}

const lines = (count: number) => Array.from({ length: count }, (_, i) => `linha ${i + 1}`).join("\n");

let fontRule: HTMLStyleElement;
let resizeCallbacks: Array<() => void>;
let frameCallbacks: FrameRequestCallback[];
let measures: number;
/** Runs the next animation frame's callbacks. */
const frame = () => act(() => frameCallbacks.splice(0).forEach((callback) => callback(performance.now())));
const setFontSize = (size: string) => (fontRule.textContent = `.vn-composer-input { font-size: ${size}; }`);
const box = () => document.querySelector<HTMLTextAreaElement>("textarea.vn-composer-input")!;

/** Every write to the box's own style since the last call. */
function styleWrites(element: HTMLTextAreaElement) {
  const observer = new MutationObserver(() => undefined);
  observer.observe(element, { attributes: true, attributeFilter: ["style"] });
  return () => observer.takeRecords().length;
}

beforeEach(() => {
  fontRule = document.createElement("style");
  document.head.append(fontRule);
  setFontSize("15.2px");
  measures = 0;
  vi.spyOn(HTMLTextAreaElement.prototype, "scrollHeight", "get").mockImplementation(function (
    this: HTMLTextAreaElement,
  ) {
    measures += 1;
    return contentHeight.call(this);
  });
  // Laid out, as far as the sizing can tell (jsdom answers 0 for every size).
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockReturnValue(new DOMRect(0, 0, 600, 29));
  frameCallbacks = [];
  vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) => frameCallbacks.push(callback));
  vi.stubGlobal("cancelAnimationFrame", () => undefined);
  resizeCallbacks = [];
  vi.stubGlobal(
    "ResizeObserver",
    class {
      constructor(callback: () => void) {
        resizeCallbacks.push(callback);
      }
      observe() {}
      disconnect() {}
    },
  );
});

afterEach(() => {
  fontRule.remove();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("the composer's box follows its text", () => {
  it("is left alone while typing cannot change its line count, grows with each line and stops at 200px", () => {
    const view = render(<Box text="O" />);
    frame();
    expect(box().style.height).toBe("29px");

    const writes = styleWrites(box());
    for (const text of ["Ol", "Olá", "Olá,", "Olá, mundo"]) {
      view.rerender(<Box text={text} />);
      frame();
    }
    expect(writes(), "no layout of the page for a key press within the line").toBe(0);

    view.rerender(<Box text={"Olá, mundo\ne"} />);
    frame();
    expect(box().style.height).toBe("52px");
    view.rerender(<Box text="Olá" />);
    frame();
    expect(box().style.height).toBe("29px");

    view.rerender(<Box text={lines(30)} />);
    frame();
    expect(box().style.height).toBe("200px");
    writes();
    view.rerender(<Box text={lines(31)} />);
    frame();
    expect(writes(), "past 200px the box scrolls").toBe(0);
  });

  it("measures once a frame, after the key presses of that frame, and not while their input events run", () => {
    const view = render(<Box text="" />);
    frame();
    measures = 0;
    for (const text of ["a", "a\n", "a\nb"]) view.rerender(<Box text={text} />);
    expect(measures).toBe(0);
    frame();
    expect(measures).toBe(1);
    expect(box().style.height).toBe("52px");
  });

  it.each([
    ["the window is resized", () => window.dispatchEvent(new Event("resize"))],
    ["the box's width changes", () => resizeCallbacks.forEach((callback) => callback())],
  ])("is measured again at its new font size when %s, empty or not", (_, resized) => {
    const view = render(<Box text="" />);
    frame();
    expect(box().style.height).toBe("29px");
    setFontSize("16px");
    resized();
    frame();
    expect(box().style.height).toBe("30px");

    view.rerender(<Box text={"a\nb"} />);
    frame();
    expect(box().style.height).toBe("55px");
    setFontSize("15.2px");
    resized();
    frame();
    expect(box().style.height).toBe("52px");
  });

  it("leaves no measuring copy behind when it goes", () => {
    const view = render(<Box text="rascunho" />);
    view.unmount();
    expect(document.querySelectorAll("textarea")).toHaveLength(0);
  });
});
