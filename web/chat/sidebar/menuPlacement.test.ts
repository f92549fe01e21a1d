import { describe, expect, it } from "vitest";
import { conversationMenuPosition, groupMenuPosition } from "./menuPlacement";

const viewport = { width: 1100, height: 760 };

describe("conversationMenuPosition", () => {
  it.each([
    ["opens under its button", { top: 100, bottom: 128, left: 180 }, { top: 134, left: 180 }],
    ["still fits with exactly 8 px to spare", { top: 528, bottom: 556, left: 180 }, { top: 562, left: 180 }],
    ["opens upwards near the bottom", { top: 530, bottom: 558, left: 180 }, { top: 334, left: 180 }],
    ["moves left to end 8 px inside the window", { top: 100, bottom: 128, left: 1000 }, { top: 134, left: 924 }],
  ])("%s", (_name, anchor, expected) => {
    expect(conversationMenuPosition(anchor, viewport)).toEqual(expected);
  });
});

describe("groupMenuPosition", () => {
  it.each([
    ["6 px under its button", { top: 100, bottom: 128, left: 40 }, { top: 134, left: 40 }],
    ["no lower than 200 px above the bottom", { top: 600, bottom: 628, left: 40 }, { top: 560, left: 40 }],
    [
      "no further right than 176 px from the right edge",
      { top: 100, bottom: 128, left: 1000 },
      { top: 134, left: 924 },
    ],
  ])("%s", (_name, anchor, expected) => {
    expect(groupMenuPosition(anchor, viewport)).toEqual(expected);
  });
});
