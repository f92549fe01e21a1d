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
  /** A chrome that fits at the levels given, recording the levels tried. */
  const fitsAt = (levels: number[]) => {
    const tried: number[] = [];
    return { tried, fitsAt: (level: number) => (tried.push(level), levels.includes(level)) };
  };

  it.each([
    ["room at once", [0, 1, 2], 0, [0]],
    ["room from the third measure", [3, 4, 5, 6, 7, 8], 3, [0, 1, 2, 3]],
    ["a level with less room than the one before", [0, 2, 3], 0, [0]],
    ["room again after a level without", [1, 3, 4], 1, [0, 1]],
    ["room only with every measure", [lastRoomLevel], lastRoomLevel, [0, 1, 2, 3, 4, 5, 6, 7]],
    ["no room at all", [], lastRoomLevel, [0, 1, 2, 3, 4, 5, 6, 7]],
  ])("%s", (_name, fitting, chosen, tried) => {
    const chrome = fitsAt(fitting);
    expect(chooseRoomLevel(chrome.fitsAt)).toBe(chosen);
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
