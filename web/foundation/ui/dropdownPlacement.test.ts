import { describe, expect, it } from "vitest";
import { placeMenu, type PlacementInput } from "./dropdownPlacement";

const viewport = { width: 1000, height: 800 };
function input(over: Partial<PlacementInput> & { trigger: PlacementInput["trigger"] }): PlacementInput {
  return { viewport, contentHeight: 200, preferAbove: false, footerMode: false, ...over };
}

describe("placeMenu", () => {
  it.each<[string, PlacementInput, Partial<ReturnType<typeof placeMenu>>]>([
    [
      "below with room below",
      input({ trigger: { top: 100, bottom: 130, left: 50 } }),
      { above: false, top: 138, left: 50, width: 320, maxHeight: 380 },
    ],
    [
      "above near the bottom (under 240 below, more above)",
      input({ trigger: { top: 600, bottom: 630, left: 50 } }),
      { above: true, top: 600 - 200 - 8, maxHeight: 380 },
    ],
    [
      "below when both sides are short and below is larger",
      input({ viewport: { width: 1000, height: 300 }, trigger: { top: 100, bottom: 120, left: 0 } }),
      { above: false, top: 128, maxHeight: 164, left: 12 },
    ],
    [
      "preferAbove opens above when the room above is at least the smaller of 240 and the room below",
      input({ preferAbove: true, trigger: { top: 300, bottom: 330, left: 50 } }),
      { above: true, maxHeight: 284, top: 92 },
    ],
    [
      "preferAbove with little room below needs only as much room above",
      input({
        preferAbove: true,
        viewport: { width: 1000, height: 400 },
        trigger: { top: 200, bottom: 230, left: 50 },
      }),
      { above: true, maxHeight: 184, top: 12 },
    ],
    [
      "preferAbove stays below when the room above is too small",
      input({ preferAbove: true, trigger: { top: 100, bottom: 130, left: 50 } }),
      { above: false, top: 138 },
    ],
    [
      "footer mode allows a taller menu",
      input({ footerMode: true, contentHeight: 900, trigger: { top: 10, bottom: 40, left: 50 } }),
      { above: false, maxHeight: 560 },
    ],
    [
      "the maximum height is never under 48",
      input({ viewport: { width: 1000, height: 60 }, trigger: { top: 10, bottom: 40, left: 50 } }),
      { maxHeight: 48 },
    ],
    [
      "the menu stays 12 px inside the right edge",
      input({ trigger: { top: 100, bottom: 130, left: 900 } }),
      { left: 1000 - 320 - 12 },
    ],
    [
      "a viewport 300 wide gives 276 wide from 12 px, wherever the trigger is",
      input({ viewport: { width: 300, height: 800 }, trigger: { top: 100, bottom: 130, left: 200 } }),
      { width: 276, left: 12 },
    ],
    [
      "a short menu above sits right over the trigger",
      input({ contentHeight: 50, trigger: { top: 700, bottom: 730, left: 0 } }),
      { above: true, top: 642 },
    ],
  ])("%s", (_name, given, expected) => {
    expect(placeMenu(given)).toMatchObject(expected);
  });
});
