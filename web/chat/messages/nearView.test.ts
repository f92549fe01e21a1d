import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { anchorScroller } from "../../foundation";
import { fakeFlowLayout } from "../../foundation/testing";
import { NearView } from "./nearView";

// A stand-in observer that the test drives by hand.
class FakeObserver {
  static last: FakeObserver | null = null;
  readonly targets = new Set<Element>();
  constructor(readonly callback: IntersectionObserverCallback) {
    FakeObserver.last = this;
  }
  observe(target: Element) {
    this.targets.add(target);
  }
  unobserve(target: Element) {
    this.targets.delete(target);
  }
  disconnect() {
    this.targets.clear();
  }
  enter(target: Element) {
    this.callback(
      [{ target, isIntersecting: true } as IntersectionObserverEntry],
      this as unknown as IntersectionObserver,
    );
  }
}

function box(element: Element, top: number, height: number) {
  element.getBoundingClientRect = () => ({ top, bottom: top + height }) as DOMRect;
}

/** A thread 1,000 px high showing its top 100 px, and messages at the given offsets, 100 px each. */
function thread(offsets: number[]) {
  const root = document.createElement("div");
  box(root, 0, 100);
  Object.defineProperties(root, {
    clientHeight: { value: 100 },
    scrollHeight: { value: 1000 },
    scrollTop: { value: 0 },
  });
  const messages = offsets.map((top) => {
    const element = document.createElement("div");
    box(element, top, 100);
    return element;
  });
  return { root, messages };
}

describe("NearView", () => {
  beforeEach(() => {
    vi.stubGlobal("IntersectionObserver", FakeObserver);
    vi.stubGlobal("requestIdleCallback", undefined);
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
    vi.unstubAllGlobals();
  });

  it.each<[string, boolean, boolean[]]>([
    // One view's height around the view: 0..100 shown, -100..200 near.
    ["at the top", false, [true, true, false, false]],
    // Following the end, the view will show 900..1000 once it has scrolled there.
    ["following the end", true, [false, false, true, true]],
  ])("tells at once the messages near where the view will be: %s", (_name, followingEnd, expected) => {
    const { root, messages } = thread([0, 150, 750, 900]);
    const near = messages.map(() => false);
    const view = new NearView();
    messages.forEach((element, index) => view.watch(element, () => (near[index] = true)));
    view.settle(root, followingEnd);
    expect(near).toEqual(expected);
    expect(FakeObserver.last?.targets.size).toBe(2);
  });

  it("measures every message before telling any, so that the full render of one does not lay the thread out again", () => {
    const { root, messages } = thread([0, 50, 150, 900]);
    const log: string[] = [];
    messages.forEach((element, index) => {
      const measure = element.getBoundingClientRect.bind(element);
      element.getBoundingClientRect = () => {
        log.push(`measure ${index}`);
        return measure();
      };
    });
    const view = new NearView();
    messages.forEach((element, index) => view.watch(element, () => log.push(`near ${index}`)));
    view.settle(root, false);
    expect(log).toEqual(["measure 0", "measure 1", "measure 2", "measure 3", "near 0", "near 1", "near 2"]);
  });

  it("tells the others once the observer sees them and the thread is still, once only, as brought by scrolling", () => {
    const { root, messages } = thread([500, 600, 700]);
    const told: Array<[number, boolean]> = [];
    const view = new NearView();
    messages.forEach((element, index) => view.watch(element, (later) => told.push([index, later])));
    const stop = view.watch(messages[1]!, () => told.push([9, true]));
    view.settle(root, false);
    stop();
    const observer = FakeObserver.last!;
    expect(observer.targets.has(messages[1]!)).toBe(false);
    root.dispatchEvent(new Event("scroll"));
    observer.enter(messages[0]!);
    observer.enter(messages[0]!);
    observer.enter(messages[2]!);
    vi.advanceTimersByTime(100);
    root.dispatchEvent(new Event("scroll"));
    vi.advanceTimersByTime(100);
    expect(told).toEqual([]);
    vi.advanceTimersByTime(100);
    expect(told).toEqual([
      [0, true],
      [2, true],
    ]);
  });

  it.each<[string, boolean]>([
    ["the reader's scroll holds them back until the thread is still", false],
    ["the scroll anchor's, keeping the place after a piece grew above the view, does not", true],
  ])("turns and scrolls: %s", (_name, byAnchor) => {
    const layout = fakeFlowLayout(100);
    const root = document.createElement("div");
    const above = document.createElement("div");
    const below = document.createElement("div");
    root.append(above, below);
    document.body.append(root);
    layout.lay(root);
    layout.setHeight(above, 100);
    layout.setHeight(below, 300);
    layout.scrollTo(150);
    const stop = anchorScroller(root);
    const view = new NearView();
    view.settle(root, false);
    let typeset = false;
    view.turns.add(() => (typeset = true));
    if (byAnchor) {
      layout.setHeight(above, 150);
      layout.resized();
    } else {
      root.scrollTop = 120;
    }
    layout.scrollSteps();
    vi.advanceTimersByTime(10);
    expect(typeset).toBe(byAnchor);
    vi.advanceTimersByTime(200);
    expect(typeset).toBe(true);
    stop();
    view.disconnect();
    root.remove();
  });

  it("releases every element at once before printing, those found by scrolling and their turns too", () => {
    const { root, messages } = thread([500, 600, 700]);
    const told: Array<[number, boolean]> = [];
    const view = new NearView();
    view.watch(messages[0]!, (later) => told.push([0, later]));
    view.watch(messages[1]!, (later) => told.push([1, later]));
    view.settle(root, false);
    view.disconnect();
    view.settle(root, false);
    expect(FakeObserver.last?.targets.has(messages[0]!)).toBe(true);
    root.dispatchEvent(new Event("scroll"));
    FakeObserver.last?.enter(messages[1]!);
    view.watch(messages[2]!, (later) => told.push([2, later]));
    let typeset = false;
    view.turns.add(() => (typeset = true));
    view.releaseAll();
    expect(told.sort()).toEqual([
      [0, false],
      [1, false],
      [2, false],
    ]);
    expect(typeset).toBe(true);
    vi.runAllTimers();
    expect(told).toHaveLength(3);
  });

  it("counts everything as near without an observer", () => {
    vi.unstubAllGlobals();
    vi.stubGlobal("IntersectionObserver", undefined);
    const { root, messages } = thread([5000]);
    let told = false;
    const view = new NearView();
    view.watch(messages[0]!, () => (told = true));
    view.settle(root, false);
    expect(told).toBe(true);
  });
});
