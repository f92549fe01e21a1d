export type NearViewOptions = {
  /** Runs one element's answer; the thread renders it at once, so that the time it takes is counted. */
  run?: (onNear: () => void) => void;
  /** How long a frame may spend on the elements the observer found, at least one of them per frame. */
  budgetMs?: number;
};

/**
 * Tells the thread's messages when they near the visible part of the thread: within one view's height above or
 * below it. Each element is told once; a message that was near stays rendered in full. Those that scrolling
 * brings near are told a few per frame, so that a fast scroll does not typeset a dozen messages in one frame.
 */
export class NearView {
  private readonly pending = new Map<Element, () => void>();
  private readonly observed = new Map<Element, () => void>();
  private readonly queue: Array<() => void> = [];
  private observer: IntersectionObserver | null = null;
  private root: HTMLElement | null = null;
  private frame: number | null = null;
  private readonly run: (onNear: () => void) => void;
  private readonly budgetMs: number;

  constructor(options: NearViewOptions = {}) {
    this.run = options.run ?? ((onNear) => onNear());
    this.budgetMs = options.budgetMs ?? 8;
  }

  /** Starts watching `element`; answers the function that stops it. */
  watch(element: Element, onNear: () => void): () => void {
    this.pending.set(element, onNear);
    return () => {
      this.pending.delete(element);
      if (this.observed.delete(element)) this.observer?.unobserve(element);
    };
  }

  /**
   * After a commit, before the frame is painted: the elements watched since are measured where the view will be
   * (at the end of the thread when it follows the end), so that what the first frame shows is already complete.
   * The others are left to an observer.
   */
  settle(root: HTMLElement | null, followingEnd: boolean): void {
    if (this.queue.length > 0) this.schedule();
    if (this.pending.size === 0) return;
    const entries = [...this.pending];
    this.pending.clear();
    if (root === null || typeof IntersectionObserver !== "function") {
      for (const [, onNear] of entries) onNear();
      return;
    }
    const observer = this.observerFor(root);
    const view = root.getBoundingClientRect();
    const margin = root.clientHeight;
    const shift = followingEnd ? Math.max(0, root.scrollHeight - root.clientHeight - root.scrollTop) : 0;
    for (const [element, onNear] of entries) {
      const box = element.getBoundingClientRect();
      if (box.bottom - shift >= view.top - margin && box.top - shift <= view.bottom + margin) {
        onNear();
      } else {
        this.observed.set(element, onNear);
        observer.observe(element);
      }
    }
  }

  /** Every element watched is near now (before printing). */
  releaseAll(): void {
    const all = [...this.queue, ...this.pending.values(), ...this.observed.values()];
    this.queue.length = 0;
    this.pending.clear();
    this.observed.clear();
    this.observer?.disconnect();
    for (const onNear of all) onNear();
  }

  /** Stops the observer; the elements it watched wait for the next `settle`. */
  disconnect(): void {
    if (this.frame !== null) cancelAnimationFrame(this.frame);
    this.frame = null;
    this.observer?.disconnect();
    this.observer = null;
    for (const [element, onNear] of this.observed) this.pending.set(element, onNear);
    this.observed.clear();
  }

  private schedule(): void {
    if (this.frame !== null || this.queue.length === 0) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = null;
      const started = performance.now();
      do {
        const onNear = this.queue.shift();
        if (onNear) this.run(onNear);
      } while (this.queue.length > 0 && performance.now() - started < this.budgetMs);
      this.schedule();
    });
  }

  private observerFor(root: HTMLElement): IntersectionObserver {
    if (this.observer !== null && this.root === root) return this.observer;
    this.observer?.disconnect();
    this.root = root;
    const observer = new IntersectionObserver(
      (changes) => {
        for (const change of changes) {
          if (!change.isIntersecting) continue;
          const onNear = this.observed.get(change.target);
          this.observed.delete(change.target);
          observer.unobserve(change.target);
          if (onNear) this.queue.push(onNear);
        }
        this.schedule();
      },
      { root, rootMargin: "100% 0px" },
    );
    for (const element of this.observed.keys()) observer.observe(element);
    this.observer = observer;
    return observer;
  }
}
