import type { TypesetTurns } from "../markdown/typesetTurns";

type IdleDeadline = { timeRemaining: () => number };

export type QuietQueueOptions = {
  /** Runs one piece; the thread renders it at once, so that the time it takes is counted in its slice. */
  run?: (piece: () => void) => void;
  /** How long after the last scroll the thread counts as still. */
  quietMs?: number;
  /** The most one slice of idle time may spend, at least one piece per slice. */
  sliceMs?: number;
  now?: () => number;
};

/**
 * Small pieces of work (a message that scrolling brought near, one formula, one code block) run only while the
 * thread is not being scrolled: once it has been still for `quietMs`, a few pieces per slice of idle time, in the
 * order they came. A scroll stops them until the thread is still again.
 */
export class QuietQueue implements TypesetTurns {
  private readonly pieces = new Set<{ run: () => void }>();
  private readonly run: (piece: () => void) => void;
  private readonly quietMs: number;
  private readonly sliceMs: number;
  private readonly now: () => number;
  private lastScroll = -Infinity;
  private quietTimer: ReturnType<typeof setTimeout> | null = null;
  private slice: { cancel: () => void } | null = null;
  private stopped = false;

  constructor(options: QuietQueueOptions = {}) {
    this.run = options.run ?? ((piece) => piece());
    this.quietMs = options.quietMs ?? 150;
    this.sliceMs = options.sliceMs ?? 4;
    this.now = options.now ?? (() => performance.now());
  }

  add(piece: () => void): () => void {
    const entry = { run: piece };
    this.pieces.add(entry);
    this.schedule();
    return () => this.pieces.delete(entry);
  }

  get size(): number {
    return this.pieces.size;
  }

  /** The thread scrolled: nothing runs until it has been still for a while. */
  scrolled(): void {
    this.lastScroll = this.now();
    this.slice?.cancel();
    this.slice = null;
    this.schedule();
  }

  /** Runs every piece now, in the caller's batch (before printing). */
  flush(): void {
    while (this.pieces.size > 0) {
      const all = [...this.pieces];
      this.pieces.clear();
      for (const entry of all) entry.run();
    }
  }

  /** Stops scheduling; the pieces wait for `start`. */
  stop(): void {
    this.stopped = true;
    if (this.quietTimer !== null) clearTimeout(this.quietTimer);
    this.quietTimer = null;
    this.slice?.cancel();
    this.slice = null;
  }

  start(): void {
    this.stopped = false;
    this.schedule();
  }

  private schedule(): void {
    if (this.stopped || this.pieces.size === 0 || this.quietTimer !== null || this.slice !== null) return;
    const still = this.now() - this.lastScroll;
    if (still < this.quietMs) {
      // One timer per quiet spell, not one per scroll event: it checks again for the time still missing.
      this.quietTimer = setTimeout(() => {
        this.quietTimer = null;
        this.schedule();
      }, this.quietMs - still);
      return;
    }
    this.slice = idle((deadline) => {
      this.slice = null;
      const end = this.now() + Math.min(this.sliceMs, deadline.timeRemaining());
      do {
        const entry = this.pieces.values().next().value;
        if (entry === undefined) break;
        this.pieces.delete(entry);
        this.run(entry.run);
      } while (this.pieces.size > 0 && this.now() < end);
      this.schedule();
    }, this.sliceMs);
  }
}

/** The browser's idle callback where there is one; elsewhere a task after the others, with a slice to spend. */
function idle(callback: (deadline: IdleDeadline) => void, sliceMs: number): { cancel: () => void } {
  if (typeof requestIdleCallback === "function") {
    // A thread that never goes idle (a reply streaming) still gets a piece now and then.
    const id = requestIdleCallback(callback, { timeout: 500 });
    return { cancel: () => cancelIdleCallback(id) };
  }
  const id = setTimeout(() => callback({ timeRemaining: () => sliceMs }), 0);
  return { cancel: () => clearTimeout(id) };
}
