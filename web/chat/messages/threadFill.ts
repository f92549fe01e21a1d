/**
 * A long thread is not mounted in one frame: its last messages come first, and the older ones are mounted above
 * them a step per frame, each step sized from what the one before cost, so that no frame grows long.
 */
export type ThreadFillOptions = {
  /** Threads of up to this many messages are mounted at once. */
  atOnce: number;
  /** How many of the last messages a longer thread shows in its first frame. */
  first: number;
  /** What one step should cost, in milliseconds. */
  stepMs: number;
  /** The fewest and the most older messages mounted in one step. */
  minStep: number;
  maxStep: number;
  /**
   * The most steps a thread takes: each step costs the page a walk over the blocks shown already, whatever its size,
   * so a very long thread takes bigger steps rather than ever more of them.
   */
  maxSteps: number;
};

export const threadFillDefaults: ThreadFillOptions = {
  atOnce: 150,
  first: 60,
  stepMs: 40,
  minStep: 10,
  maxStep: 400,
  maxSteps: 150,
};

/** Where the shown part of a thread of `count` messages begins in its first frame. */
export function firstShown(count: number, options: ThreadFillOptions = threadFillDefaults): number {
  return count > options.atOnce ? count - options.first : 0;
}

/** The size of the next step in a thread of `count` messages, from the size and the cost of the last one. */
export function nextStep(
  size: number,
  tookMs: number,
  count: number,
  options: ThreadFillOptions = threadFillDefaults,
): number {
  const fewest = Math.max(options.minStep, Math.ceil(count / options.maxSteps));
  const scaled = tookMs > 0 ? Math.floor((size * options.stepMs) / tookMs) : options.maxStep;
  // At most double from one step to the next: one cheap step says little of the messages above it.
  return Math.max(fewest, Math.min(options.maxStep, size * 2, scaled));
}

/**
 * The steps of a fill, each sized from what the one before cost until the frame that showed it was painted:
 * rendering it is the smaller part, the page's style, layout and paint of what it mounted the larger.
 */
export class FillSteps {
  #size: number;
  #startedAt = 0;

  constructor(
    first: number,
    private readonly options: ThreadFillOptions = threadFillDefaults,
  ) {
    this.#size = first;
  }

  /** A step begins, once the frame of the last one is painted: answers how many it takes of `count` in all. */
  begin(count: number): number {
    const now = performance.now();
    if (this.#startedAt > 0) this.#size = nextStep(this.#size, now - this.#startedAt, count, this.options);
    this.#startedAt = now;
    return this.#size;
  }

  /** The fill has ended or waits: the next step is not measured from this one. */
  stop(): void {
    this.#startedAt = 0;
  }
}
