import { scrolledByAnchor } from "../../foundation";
import { QuietQueue } from "./quietQueue";

export type NearViewOptions = {
  /** Runs one piece of work found by scrolling; the thread renders it at once, so that the time it takes is counted. */
  run?: (piece: () => void) => void;
};

/** Told once an element is near; `later` when scrolling brought it there, so its typesetting waits for `turns`. */
export type OnNear = (later: boolean) => void;

/**
 * Tells the thread's messages when they near the visible part of the thread: within one view's height above or
 * below it. Each element is told once; a message that was near stays rendered in full. Those that scrolling
 * brings near are told only once the thread is still, and then each formula and code block waits for its own turn
 * in `turns`, so that scrolling itself never typesets anything.
 */
export class NearView {
  private readonly pending = new Map<Element, OnNear>();
  private readonly observed = new Map<Element, OnNear>();
  private readonly found = new Map<Element, OnNear>();
  private observer: IntersectionObserver | null = null;
  private root: HTMLElement | null = null;
  // The scroll anchor keeping the reader's place after a piece is not the reader scrolling.
  private readonly onScroll = () => {
    if (this.root !== null && !scrolledByAnchor(this.root)) this.turns.scrolled();
  };
  readonly turns: QuietQueue;

  constructor(options: NearViewOptions = {}) {
    this.turns = new QuietQueue({ run: options.run });
  }

  /** Starts watching `element`; answers the function that stops it. */
  watch(element: Element, onNear: OnNear): () => void {
    this.pending.set(element, onNear);
    return () => {
      this.pending.delete(element);
      this.found.delete(element);
      if (this.observed.delete(element)) this.observer?.unobserve(element);
    };
  }

  /**
   * After a commit, before the frame is painted: the elements watched since are measured where the view will be
   * (at the end of the thread when it follows the end), so that what the first frame shows is already complete.
   * The others are left to an observer.
   */
  settle(root: HTMLElement | null, followingEnd: boolean): void {
    if (root !== null && root !== this.root) this.attach(root);
    if (this.pending.size === 0) return;
    const entries = [...this.pending];
    this.pending.clear();
    if (root === null || typeof IntersectionObserver !== "function") {
      for (const [, onNear] of entries) onNear(false);
      return;
    }
    const observer = this.observerFor(root);
    const view = root.getBoundingClientRect();
    const margin = root.clientHeight;
    const shift = followingEnd ? Math.max(0, root.scrollHeight - root.clientHeight - root.scrollTop) : 0;
    // Every box is measured before any message is told: a message told renders in full, and measuring after that
    // would lay the whole thread out again, once per near message.
    const near: OnNear[] = [];
    for (const [element, onNear] of entries) {
      const box = element.getBoundingClientRect();
      if (box.bottom - shift >= view.top - margin && box.top - shift <= view.bottom + margin) {
        near.push(onNear);
      } else {
        this.observed.set(element, onNear);
        observer.observe(element);
      }
    }
    for (const onNear of near) onNear(false);
  }

  /** Every element watched is near now (before printing). */
  releaseAll(): void {
    const all = [...this.found.values(), ...this.pending.values(), ...this.observed.values()];
    this.found.clear();
    this.pending.clear();
    this.observed.clear();
    this.observer?.disconnect();
    for (const onNear of all) onNear(false);
    this.turns.flush();
  }

  /** Stops the observer and the turns; the elements it watched or found wait for the next `settle`. */
  disconnect(): void {
    this.turns.stop();
    this.root?.removeEventListener("scroll", this.onScroll);
    this.root = null;
    this.observer?.disconnect();
    this.observer = null;
    for (const [element, onNear] of [...this.observed, ...this.found]) this.pending.set(element, onNear);
    this.observed.clear();
    this.found.clear();
  }

  /** Scrolls of `root` hold the turns back, but for those of its scroll anchor. */
  private attach(root: HTMLElement): void {
    this.observer?.disconnect();
    this.observer = null;
    this.root?.removeEventListener("scroll", this.onScroll);
    this.root = root;
    root.addEventListener("scroll", this.onScroll, { passive: true });
    if (this.observed.size > 0) this.observerFor(root);
    this.turns.start();
  }

  private observerFor(root: HTMLElement): IntersectionObserver {
    if (this.observer !== null) return this.observer;
    const observer = new IntersectionObserver(
      (changes) => {
        for (const change of changes) {
          if (!change.isIntersecting) continue;
          const onNear = this.observed.get(change.target);
          this.observed.delete(change.target);
          observer.unobserve(change.target);
          if (!onNear) continue;
          const element = change.target;
          this.found.set(element, onNear);
          this.turns.add(() => {
            if (this.found.delete(element)) onNear(true);
          });
        }
      },
      { root, rootMargin: "100% 0px" },
    );
    for (const element of this.observed.keys()) observer.observe(element);
    this.observer = observer;
    return observer;
  }
}
