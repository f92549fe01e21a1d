import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeFlowLayout, type FakeFlowLayout } from "../testing/fakeFlowLayout";
import { anchorScroller, scrolledByAnchor } from "./anchorScroller";

/**
 * A thread of ten replies of three paragraphs, 100 px each, in a view 300 px high read at 1,050 px: the view's top
 * cuts the second paragraph of the fourth reply, which holds one formula as tall as itself: the formula is the
 * anchor.
 */
function thread() {
  const scroller = document.createElement("div");
  const log = document.createElement("div");
  scroller.append(log);
  const replies = Array.from({ length: 10 }, () => {
    const reply = document.createElement("div");
    const paragraphs = Array.from({ length: 3 }, () => document.createElement("p"));
    reply.append(...paragraphs);
    log.append(reply);
    return paragraphs;
  });
  const formula = document.createElement("code");
  replies[3]![1]!.append(formula);
  document.body.append(scroller);
  return { scroller, replies, formula };
}

describe("the scroll anchor", () => {
  let view: ReturnType<typeof thread>;
  let layout: FakeFlowLayout;
  let following = false;
  let stop: () => void;
  const paragraph = (reply: number, index: number) => view.replies[reply]![index]!;
  /** Where the element lies on the screen, against the view's top. */
  const onScreen = (element: Element) => element.getBoundingClientRect().top;

  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["requestAnimationFrame", "cancelAnimationFrame"] });
    view = thread();
    layout = fakeFlowLayout(300);
    layout.lay(view.scroller);
    for (const paragraphs of view.replies) for (const element of paragraphs) layout.setHeight(element, 100);
    layout.setHeight(view.formula, 100);
    following = false;
    layout.scrollTo(1050);
    stop = anchorScroller(view.scroller, () => following);
    layout.resized();
  });
  afterEach(() => {
    stop();
    view.scroller.remove();
    vi.useRealTimers();
    vi.restoreAllMocks();
    vi.unstubAllGlobals();
  });

  it.each<[string, Array<[number, number, number]>, number]>([
    ["a reply above grows", [[1, 0, 150]], 1100],
    ["a reply above shrinks", [[1, 0, 40]], 990],
    ["the reply being read grows above the anchor", [[3, 0, 130]], 1080],
    ["a reply below grows", [[5, 0, 200]], 1050],
    ["the anchor's own paragraph grows below its top", [[3, 1, 180]], 1050],
    // The content's height stays the same: only the replies' own sizes show the change.
    [
      "a reply above grows as much as one below shrinks",
      [
        [1, 0, 150],
        [6, 0, 50],
      ],
      1100,
    ],
  ])("%s: the view moves with what it shows", (_name, changes, expected) => {
    const read = paragraph(3, 1);
    const before = onScreen(read);
    for (const [reply, index, height] of changes) layout.setHeight(paragraph(reply, index), height);
    layout.resized();
    expect(view.scroller.scrollTop).toBe(expected);
    expect(onScreen(read)).toBe(before);
  });

  it("leaves the view alone while it follows the end", () => {
    following = true;
    layout.setHeight(paragraph(1, 0), 150);
    layout.resized();
    expect(view.scroller.scrollTop).toBe(1050);
  });

  it("once the view stops following, keeps the place the reader scrolled to, not one picked before", () => {
    following = true;
    layout.setHeight(paragraph(1, 0), 150);
    layout.resized();
    following = false;
    layout.scrollTo(1000);
    expect(view.scroller.scrollTop).toBe(1000);
    layout.setHeight(paragraph(1, 0), 180);
    layout.resized();
    expect(view.scroller.scrollTop).toBe(1030);
  });

  it("falls back on the nearest ancestor still shown when the anchor was swapped for another element", () => {
    // The raw formula typeset in the same frame as a reply above grows.
    const typeset = document.createElement("span");
    layout.setHeight(typeset, 100);
    view.formula.replaceWith(typeset);
    layout.setHeight(paragraph(0, 2), 170);
    layout.resized();
    expect(view.scroller.scrollTop).toBe(1120);
    // Picked again: the new element is the anchor now.
    layout.setHeight(paragraph(2, 2), 110);
    layout.resized();
    expect(view.scroller.scrollTop).toBe(1130);
  });

  it("takes the reader's scrolling as no move, and anchors again where the view went", () => {
    layout.scrollTo(2000);
    layout.resized();
    expect(view.scroller.scrollTop).toBe(2000);
    // Below the anchor the view had, above the one it has now.
    layout.setHeight(paragraph(4, 0), 150);
    layout.resized();
    expect(view.scroller.scrollTop).toBe(2050);
  });

  it("keeps the place when the reader's scroll event comes before the observer has told of a change", () => {
    layout.setHeight(paragraph(1, 0), 150);
    layout.scrollTo(1060);
    expect(view.scroller.scrollTop).toBe(1110);
    layout.resized();
    expect(view.scroller.scrollTop).toBe(1110);
  });

  it("marks its own move, not the reader's, until the frame after its scroll event", () => {
    layout.setHeight(paragraph(1, 0), 150);
    layout.resized();
    expect(scrolledByAnchor(view.scroller)).toBe(true);
    layout.scrollSteps();
    vi.advanceTimersToNextFrame();
    expect(scrolledByAnchor(view.scroller)).toBe(true);
    vi.advanceTimersToNextFrame();
    expect(scrolledByAnchor(view.scroller)).toBe(false);

    layout.setHeight(paragraph(1, 1), 150);
    layout.resized();
    layout.scrollTo(900);
    expect(scrolledByAnchor(view.scroller)).toBe(false);
  });

  it("adds up moves smaller than a pixel instead of losing each to the rounding", () => {
    for (let step = 1; step <= 10; step++) {
      layout.setHeight(paragraph(1, 0), 100 + step * 0.4);
      layout.resized();
    }
    expect(view.scroller.scrollTop).toBe(1054);
  });

  it("moves nothing once stopped", () => {
    stop();
    layout.setHeight(paragraph(1, 0), 150);
    layout.resized();
    layout.scrollSteps();
    expect(view.scroller.scrollTop).toBe(1050);
  });
});
