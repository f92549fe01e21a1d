import { render } from "@testing-library/react";
import { useRef } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeBoxLayout, type FakeBoxLayout } from "../testing";
import { useBoxSizer } from "./useBoxSizer";

function Box({ text }: { text: string }) {
  const box = useRef<HTMLTextAreaElement>(null);
  useBoxSizer(box, text);
  return <textarea ref={box} className="vn-box" rows={1} value={text} readOnly />;
}

const lines = (count: number) => Array.from({ length: count }, (_, i) => `linha ${i + 1}`).join("\n");

let rule: HTMLStyleElement;
let layout: FakeBoxLayout;
const setStyle = (fontSize: string, maxHeight = "200px") =>
  (rule.textContent = `.vn-box { font-size: ${fontSize}; line-height: 1.55; padding: 0.15rem 0.3rem; max-height: ${maxHeight}; }`);
const box = () => document.querySelector<HTMLTextAreaElement>("textarea.vn-box")!;

beforeEach(() => {
  rule = document.createElement("style");
  document.head.append(rule);
  setStyle("15.2px");
  layout = fakeBoxLayout();
});

afterEach(() => {
  rule.remove();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("a sized box follows its text", () => {
  it("is left alone while typing cannot change its line count, grows with each line and stops at its max-height", () => {
    const view = render(<Box text="O" />);
    layout.frame();
    expect(box().style.height).toBe("29px");

    const writes = layout.styleWrites(box());
    for (const text of ["Ol", "Olá", "Olá,", "Olá, mundo"]) {
      view.rerender(<Box text={text} />);
      layout.frame();
    }
    expect(writes(), "no layout of the page for a key press within the line").toBe(0);

    view.rerender(<Box text={"Olá, mundo\ne"} />);
    layout.frame();
    expect(box().style.height).toBe("52px");
    view.rerender(<Box text="Olá" />);
    layout.frame();
    expect(box().style.height).toBe("29px");

    view.rerender(<Box text={lines(30)} />);
    layout.frame();
    expect(box().style.height).toBe("200px");
    writes();
    view.rerender(<Box text={lines(31)} />);
    layout.frame();
    expect(writes(), "past its max-height the box scrolls").toBe(0);
  });

  it("takes its limit from the stylesheet, read again when the window is resized", () => {
    setStyle("15.2px", "120px");
    const view = render(<Box text={lines(30)} />);
    layout.frame();
    expect(box().style.height).toBe("120px");
    setStyle("15.2px", "none");
    window.dispatchEvent(new Event("resize"));
    layout.frame();
    expect(box().style.height).toBe(`${Math.ceil(30 * 15.2 * 1.55 + 4.8)}px`);
    view.unmount();
  });

  it("measures once a frame, after the key presses of that frame, and not while their input events run", () => {
    const view = render(<Box text="" />);
    layout.frame();
    const before = layout.measures();
    for (const text of ["a", "a\n", "a\nb"]) view.rerender(<Box text={text} />);
    expect(layout.measures()).toBe(before);
    layout.frame();
    expect(layout.measures()).toBe(before + 1);
    expect(box().style.height).toBe("52px");
  });

  it.each([
    ["the window is resized", () => window.dispatchEvent(new Event("resize"))],
    ["the box's width changes", () => layout.resized()],
  ])("is measured again at its new font size when %s, empty or not", (_, resized) => {
    const view = render(<Box text="" />);
    layout.frame();
    expect(box().style.height).toBe("29px");
    setStyle("16px");
    resized();
    layout.frame();
    expect(box().style.height).toBe("30px");

    view.rerender(<Box text={"a\nb"} />);
    layout.frame();
    expect(box().style.height).toBe("55px");
    setStyle("15.2px");
    resized();
    layout.frame();
    expect(box().style.height).toBe("52px");
  });

  it("leaves no measuring copy behind when it goes", () => {
    const view = render(<Box text="rascunho" />);
    view.unmount();
    expect(document.querySelectorAll("textarea")).toHaveLength(0);
  });
});
