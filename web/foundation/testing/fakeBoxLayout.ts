import { act } from "@testing-library/react";
import { vi } from "vitest";

/** A length of the stylesheet in px: jsdom hands declared values back as they are written. */
function px(value: string): number {
  const number = parseFloat(value) || 0;
  return value.endsWith("rem") ? number * 16 : number;
}

/** jsdom lays nothing out: a text area's content height here is its lines at its font size and line height. */
function contentHeight(element: HTMLTextAreaElement): number {
  const style = getComputedStyle(element);
  const fontSize = px(style.fontSize);
  const lines = Math.max(1, element.value.split("\n").length);
  return Math.ceil(lines * fontSize * parseFloat(style.lineHeight) + px(style.paddingTop) + px(style.paddingBottom));
}

export type FakeBoxLayout = {
  /** Runs the next animation frame's callbacks. */
  frame: () => void;
  /** Tells every size observer that its box changed. */
  resized: () => void;
  /** How often a text area's content height has been read. */
  measures: () => number;
  /** Counts the writes to `element`'s own style from now on; each call answers those since the last. */
  styleWrites: (element: HTMLElement) => () => number;
};

/**
 * Enough layout for a box sizer: text areas' content heights, a width for every box, animation frames run by hand
 * and size observers told by hand. Call in `beforeEach`; `vi.restoreAllMocks` and `vi.unstubAllGlobals` undo it.
 */
export function fakeBoxLayout(): FakeBoxLayout {
  let measures = 0;
  vi.spyOn(HTMLTextAreaElement.prototype, "scrollHeight", "get").mockImplementation(function (
    this: HTMLTextAreaElement,
  ) {
    measures += 1;
    return contentHeight(this);
  });
  // Laid out, as far as the sizing can tell (jsdom answers 0 for every size).
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockReturnValue(new DOMRect(0, 0, 600, 29));
  const frameCallbacks: FrameRequestCallback[] = [];
  vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) => frameCallbacks.push(callback));
  vi.stubGlobal("cancelAnimationFrame", () => undefined);
  const resizeCallbacks: Array<() => void> = [];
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
  return {
    frame: () => act(() => frameCallbacks.splice(0).forEach((callback) => callback(performance.now()))),
    resized: () => resizeCallbacks.forEach((callback) => callback()),
    measures: () => measures,
    styleWrites(element) {
      const observer = new MutationObserver(() => undefined);
      observer.observe(element, { attributes: true, attributeFilter: ["style"] });
      return () => observer.takeRecords().length;
    },
  };
}
