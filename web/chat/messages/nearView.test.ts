import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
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
  let frames: FrameRequestCallback[] = [];
  const nextFrame = () => frames.shift()?.(0);
  beforeEach(() => {
    frames = [];
    vi.stubGlobal("IntersectionObserver", FakeObserver);
    vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) => frames.push(callback));
    vi.stubGlobal("cancelAnimationFrame", () => (frames = []));
  });
  afterEach(() => vi.unstubAllGlobals());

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

  it("tells the others once the observer sees them, once only, and stops for an element no longer watched", () => {
    const { root, messages } = thread([500, 600]);
    const told: [number, number] = [0, 0];
    const view = new NearView();
    view.watch(messages[0]!, () => told[0]++);
    const stop = view.watch(messages[1]!, () => told[1]++);
    view.settle(root, false);
    stop();
    const observer = FakeObserver.last!;
    expect(observer.targets.has(messages[1]!)).toBe(false);
    observer.enter(messages[0]!);
    observer.enter(messages[0]!);
    nextFrame();
    expect(told).toEqual([1, 0]);
  });

  it("tells what the observer found at least one a frame, within the frame's budget", () => {
    const { root, messages } = thread([500, 600, 700]);
    const told: number[] = [];
    const view = new NearView({ budgetMs: 0 });
    messages.forEach((element, index) => view.watch(element, () => told.push(index)));
    view.settle(root, false);
    messages.forEach((element) => FakeObserver.last?.enter(element));
    expect(told).toEqual([]);
    nextFrame();
    expect(told).toEqual([0]);
    nextFrame();
    nextFrame();
    expect(told).toEqual([0, 1, 2]);
    expect(frames).toHaveLength(0);
  });

  it("releases every watched element before printing, and re-observes after a disconnect", () => {
    const { root, messages } = thread([500, 600]);
    let told = 0;
    const view = new NearView();
    view.watch(messages[0]!, () => told++);
    view.settle(root, false);
    view.disconnect();
    view.settle(root, false);
    expect(FakeObserver.last?.targets.has(messages[0]!)).toBe(true);
    view.watch(messages[1]!, () => told++);
    view.releaseAll();
    expect(told).toBe(2);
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
