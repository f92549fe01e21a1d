import { ScrollAnchor } from "./scrollAnchor";

/** Per scroller, the position its anchor last set, until the scroll event of that move has been dispatched. */
const anchorPositions = new WeakMap<Element, number>();

/** The chain's elements and how many children each holds: what decides which boxes are observed. */
const chainShape = (chain: readonly Element[]) => chain.flatMap((element) => [element, element.childElementCount]);
const sameShape = (a: readonly unknown[], b: readonly unknown[]) =>
  a.length === b.length && a.every((item, index) => item === b[index]);

/**
 * Whether `scroller` stands where its anchor has just put it: the scroll event of that move is not the reader's, and
 * what holds back work while the reader scrolls need not wait for it.
 */
export function scrolledByAnchor(scroller: Element): boolean {
  return anchorPositions.get(scroller) === scroller.scrollTop;
}

/**
 * Keeps the reader's place in `scroller` (see `ScrollAnchor`) while what lies above the view changes height: a
 * size observer on the anchor, its ancestors and their children tells of every change after layout and before
 * paint, and the view is moved in that same callback, so that no frame is painted at the wrong place. Scroll events
 * pick the anchor again. Answers the function that stops it.
 */
export function anchorScroller(scroller: HTMLElement, following?: () => boolean): () => void {
  const anchor = new ScrollAnchor(scroller, following);
  const observed = new Set<Element>();
  const observer = typeof ResizeObserver === "function" ? new ResizeObserver(() => update(false, true)) : null;
  let observeFrame: number | null = null;
  let clearFrame: number | null = null;

  // The scroller's children, the anchor's ancestors and their children: a change that the content's size does not
  // show (one reply grows as much as another shrinks) still shows in one of them.
  let observedShape: readonly unknown[] = [];
  const observeChain = () => {
    observeFrame = null;
    const chain = anchor.elements;
    const shape = [scroller.childElementCount, ...chainShape(chain)];
    if (observer === null || sameShape(shape, observedShape)) return;
    observedShape = shape;
    const wanted = new Set<Element>(scroller.children);
    for (const element of chain.slice(1)) for (const child of element.children) wanted.add(child);
    for (const element of observed) {
      if (!wanted.has(element)) {
        observer.unobserve(element);
        observed.delete(element);
      }
    }
    for (const element of wanted) {
      if (!observed.has(element)) {
        observer.observe(element);
        observed.add(element);
      }
    }
  };

  // Kept until the frame after the move, whose scroll steps dispatch its event.
  const mark = (position: number) => {
    anchorPositions.set(scroller, position);
    if (clearFrame !== null) cancelAnimationFrame(clearFrame);
    clearFrame = requestAnimationFrame(() => {
      clearFrame = requestAnimationFrame(() => {
        clearFrame = null;
        if (anchorPositions.get(scroller) === position) anchorPositions.delete(scroller);
      });
    });
  };

  function update(readerMoved: boolean, fromObserver: boolean) {
    const set = anchor.update(readerMoved);
    if (set !== null) mark(set);
    // Observing anew inside the observer's callback could leave a notification of this frame undelivered.
    if (!fromObserver) observeChain();
    else observeFrame ??= requestAnimationFrame(observeChain);
  }

  const onScroll = () => update(!scrolledByAnchor(scroller), false);
  scroller.addEventListener("scroll", onScroll, { passive: true });
  update(true, false);

  return () => {
    scroller.removeEventListener("scroll", onScroll);
    observer?.disconnect();
    if (observeFrame !== null) cancelAnimationFrame(observeFrame);
    if (clearFrame !== null) cancelAnimationFrame(clearFrame);
    anchorPositions.delete(scroller);
  };
}
