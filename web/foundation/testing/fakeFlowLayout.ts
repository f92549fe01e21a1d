import { vi } from "vitest";

export type FakeFlowLayout = {
  /** Lays `element` out as the scroller (once it exists: the fake's observers and boxes are in place before). */
  lay: (element: HTMLElement) => void;
  /** Sets the height of `element`; a box without one is as tall as its element children together. */
  setHeight: (element: Element, height: number) => void;
  /** Tells each size observer of its boxes whose size changed since it was last told, as the engine does. */
  resized: () => void;
  /** Dispatches the scroll event of a move made since the last one, as the engine's next frame does. */
  scrollSteps: () => void;
  /** The reader scrolls to `top`. */
  scrollTo: (top: number) => void;
};

/**
 * A scroller `viewHeight` px high at the top of the window, its content laid out as a stack of boxes: each element
 * below another lies after its earlier siblings, as tall as given or as its children. The scroll position is kept in
 * whole pixels between 0 and the content's height less the view's, as the engine keeps it; size observers are told
 * by hand. Call in `beforeEach`; `vi.restoreAllMocks` and `vi.unstubAllGlobals` undo it.
 */
export function fakeFlowLayout(
  viewHeight: number,
  /** The height of the boxes that the test does not set one by one. */
  heightOf: (element: Element) => number | undefined = () => undefined,
): FakeFlowLayout {
  let scroller: HTMLElement = document.createElement("div");
  const heights = new WeakMap<Element, number>();
  const height = (element: Element): number => {
    const own = heights.get(element) ?? heightOf(element);
    if (own !== undefined) return own;
    let sum = 0;
    for (const child of element.children) sum += height(child);
    return sum;
  };
  const top = (element: Element): number => {
    const parent = element.parentElement;
    if (element === scroller || parent === null || !scroller.contains(element)) return 0;
    let offset = top(parent) - (parent === scroller ? scroller.scrollTop : 0);
    for (let sibling = element.previousElementSibling; sibling; sibling = sibling.previousElementSibling) {
      offset += height(sibling);
    }
    return offset;
  };
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (this: HTMLElement) {
    const shown = this === scroller ? viewHeight : scroller.contains(this) ? height(this) : 0;
    return new DOMRect(0, top(this), 600, shown);
  });

  let position = 0;
  let dispatched = 0;
  const lay = (element: HTMLElement) => {
    scroller = element;
    Object.defineProperties(element, {
      clientHeight: { configurable: true, get: () => viewHeight },
      clientTop: { configurable: true, get: () => 0 },
      scrollHeight: { configurable: true, get: () => Math.max(viewHeight, height(element)) },
      scrollTop: {
        configurable: true,
        get: () => position,
        set: (value: number) => {
          position = Math.max(0, Math.min(Math.round(value), element.scrollHeight - viewHeight));
        },
      },
    });
  };

  const observers: FakeResizeObserver[] = [];
  class FakeResizeObserver {
    readonly told = new Map<Element, number>();
    constructor(readonly callback: ResizeObserverCallback) {
      observers.push(this);
    }
    observe(element: Element) {
      this.told.set(element, -1);
    }
    unobserve(element: Element) {
      this.told.delete(element);
    }
    disconnect() {
      this.told.clear();
    }
  }
  vi.stubGlobal("ResizeObserver", FakeResizeObserver);

  const scrollSteps = () => {
    if (position === dispatched) return;
    dispatched = position;
    scroller.dispatchEvent(new Event("scroll"));
  };
  return {
    lay,
    setHeight: (element, value) => heights.set(element, value),
    resized() {
      for (const observer of observers) {
        const changed: Element[] = [];
        for (const [element, told] of observer.told) {
          const now = height(element);
          if (now !== told) changed.push(element);
          observer.told.set(element, now);
        }
        if (changed.length === 0) continue;
        const entries = changed.map((target) => ({ target }) as ResizeObserverEntry);
        observer.callback(entries, observer);
      }
    },
    scrollSteps,
    scrollTo(value) {
      scroller.scrollTop = value;
      scrollSteps();
    },
  };
}
