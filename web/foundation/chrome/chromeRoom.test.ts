import { describe, expect, it } from "vitest";
import { chooseRoomLevel, lastRoomLevel, roomAt, roomFits, type RoomReading } from "./chromeRoom";

describe("roomAt", () => {
  it("keeps every measure taken before", () => {
    expect(roomAt(0)).toBe("");
    expect(roomAt(3)).toBe("uncentred chips gaps");
    expect(roomAt(lastRoomLevel)).toBe("uncentred chips gaps switch slot icon tight untitled");
  });
});

describe("chooseRoomLevel", () => {
  /** A chrome that fits from level `from` up, recording the levels tried. */
  const fitsFrom = (from: number) => {
    const tried: number[] = [];
    return { tried, fitsAt: (level: number) => (tried.push(level), level >= from) };
  };

  it.each([
    ["room at once", 0, 0, 0, [0]],
    ["the room shrank", 3, 1, 3, [1, 2, 3]],
    ["the room grew back", 1, 5, 1, [5, 4, 3, 2, 1, 0]],
    ["the room is what it was", 2, 2, 2, [2, 1]],
    ["no level has room", lastRoomLevel + 1, 2, lastRoomLevel, [2, 3, 4, 5, 6, 7, 8]],
    ["a stale level above the last", 0, 99, 0, [8, 7, 6, 5, 4, 3, 2, 1, 0]],
  ])("%s", (_name, from, current, chosen, tried) => {
    const chrome = fitsFrom(from);
    expect(chooseRoomLevel(chrome.fitsAt, current)).toBe(chosen);
    expect(chrome.tried).toEqual(tried);
  });
});

describe("roomFits", () => {
  const reading = (holder: { inner: [number, number]; items: [number, number][] }, cuts: RoomReading["cuts"] = []) => ({
    holders: [
      {
        inner: { left: holder.inner[0], right: holder.inner[1] },
        items: holder.items.map(([left, right]) => ({ left, right })),
      },
    ],
    cuts,
  });

  it.each([
    [
      "items inside",
      reading({
        inner: [10, 100],
        items: [
          [10, 40],
          [48, 100],
        ],
      }),
      true,
    ],
    ["an item past the right edge", reading({ inner: [10, 100], items: [[48, 101]] }), false],
    ["an item before the left edge", reading({ inner: [10, 100], items: [[9, 40]] }), false],
    ["an edge off by a rounding", reading({ inner: [10, 100], items: [[9.6, 100.4]] }), true],
    ["a holder with nothing laid out", reading({ inner: [10, 10], items: [] }), true],
    [
      "a cut text keeping its width",
      reading({ inner: [0, 9], items: [] }, [{ shown: 80, whole: 300, keep: 80 }]),
      true,
    ],
    ["a cut text below its width", reading({ inner: [0, 9], items: [] }, [{ shown: 60, whole: 300, keep: 80 }]), false],
    ["a short text kept whole", reading({ inner: [0, 9], items: [] }, [{ shown: 50, whole: 50, keep: 80 }]), true],
    ["a short text cut at all", reading({ inner: [0, 9], items: [] }, [{ shown: 40, whole: 50, keep: 80 }]), false],
  ])("%s", (_name, measured, expected) => {
    expect(roomFits(measured)).toBe(expected);
  });
});
