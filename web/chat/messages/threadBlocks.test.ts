import { describe, expect, it } from "vitest";
import { blockSize, blockedEnd, threadBlocks, type ThreadBlock } from "./threadBlocks";

describe("threadBlocks", () => {
  it.each<[number, number]>([
    [0, 0],
    [150, 0],
    [151, 151],
    [10_000, 10_000],
  ])("a thread opened with %i messages puts its first %i in blocks", (count, end) => {
    expect(blockedEnd(count)).toBe(end);
  });

  it.each<[number, number]>([
    [151, 25],
    [2_500, 25],
    [2_501, 26],
    [10_000, 100],
  ])("a thread opened with %i messages has blocks of %i", (count, size) => {
    expect(blockSize(count)).toBe(size);
  });

  const block = (key: number, start: number, end: number): ThreadBlock => ({ key, start, end });
  it.each<[string, number, number, number, ThreadBlock[]]>([
    ["all of a short blocked part", 0, 250, 250, [block(0, 0, 100), block(1, 100, 200), block(2, 200, 250)]],
    // The first block mounted so far holds only its mounted messages, under the key it keeps once it is whole.
    ["from the middle of a block", 150, 250, 250, [block(1, 150, 200), block(2, 200, 250)]],
    ["a thread cut after it was opened", 0, 250, 120, [block(0, 0, 100), block(1, 100, 120)]],
    ["nothing mounted in blocks yet", 250, 250, 250, []],
    ["a flat thread", 0, 0, 80, []],
  ])("%s", (_name, from, end, count, blocks) => {
    expect(threadBlocks(from, end, count, 100)).toEqual(blocks);
  });
});
