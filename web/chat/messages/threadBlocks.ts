import { threadFillDefaults } from "./threadFill";

/**
 * A long thread is shown in blocks of messages, each block contained in layout and paint: scrolling, and the
 * steps that mount older messages above the view, then cost the page the blocks near the view and a bounded walk
 * over the others, where the messages as direct children of the log cost every one of them on every frame.
 */
export type ThreadBlockOptions = {
  /** Threads of up to this many messages, when opened, are one flat list. */
  above: number;
  /** The fewest messages per block. */
  size: number;
  /** The most blocks a thread is cut into: many more of them cost a scrolled frame more than they save. */
  most: number;
};

// From the length at which the fill begins: the steps that mount older messages then walk blocks, not messages. Small
// blocks, so that the few near the view, which a scrolled frame paints again, hold few messages.
export const threadBlockDefaults: ThreadBlockOptions = { above: threadFillDefaults.atOnce, size: 25, most: 100 };

/** A block of the thread: its messages from `start` to before `end`, by their place in the thread. */
export type ThreadBlock = { key: number; start: number; end: number };

/** How many of a thread's first messages go into blocks, given its length when it was opened; 0 for a flat list. */
export function blockedEnd(openedWith: number, options: ThreadBlockOptions = threadBlockDefaults): number {
  return openedWith > options.above ? openedWith : 0;
}

/** Messages per block for a thread opened with `openedWith` messages. */
export function blockSize(openedWith: number, options: ThreadBlockOptions = threadBlockDefaults): number {
  return Math.max(options.size, Math.ceil(openedWith / options.most));
}

/**
 * The blocks of the mounted messages `from` to `end` (the blocked part of a thread that now holds `count`). A
 * block is fixed by the places of its messages, so it keeps its key as older messages are mounted above it.
 */
export function threadBlocks(
  from: number,
  end: number,
  count: number,
  size: number = threadBlockDefaults.size,
): ThreadBlock[] {
  const last = Math.min(end, count);
  const blocks: ThreadBlock[] = [];
  for (let start = from; start < last;) {
    const key = Math.floor(start / size);
    const end = Math.min(last, (key + 1) * size);
    blocks.push({ key, start, end });
    start = end;
  }
  return blocks;
}
