// Style check of the library and profile pages: the real components on a test page with the interface's built
// stylesheet, computed styles in Chromium compared with the design's values in both schemes and in narrow windows.

import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { expectProbes, expectStylesInSchemes, setState } from "../styles/harness.mjs";
import { startStylePage } from "../lib/stylePage.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));

let style;

before(async () => {
  style = await startStylePage(join(here, "pages/libraryProfilePage.tsx"), { title: "Biblioteca e perfil" });
});

after(async () => {
  await style?.close();
});

const ready = { library: ".vn-lib-item", profile: ".vn-profile-heatmap" };

/** The page of that view, opened once and brought to the front. */
const page = (view) => style.view(`?view=${view}`, (p) => p.waitForSelector(ready[view], { timeout: 20_000 }));

const item = (n) => `.vn-lib-item:nth-child(${n})`;

describe("library", () => {
  test("the toolbar: the search field grows up to 400px beside the count, and rings while focused", async () => {
    const p = await page("library");
    await expectProbes(p, {}, [
      { sel: ".vn-lib-toolbar", prop: "display", want: "flex" },
      { sel: ".vn-lib-toolbar", prop: "justify-content", want: "space-between" },
      { sel: ".vn-lib-toolbar", prop: "column-gap", want: "16px" },
      { sel: ".vn-lib-toolbar", prop: "margin-bottom", want: "24px" },
      { sel: ".vn-lib-search", prop: "@width", want: 400 },
      { sel: ".vn-lib-search", prop: "padding", want: "10px 12px" },
      { sel: ".vn-lib-search", prop: "border-top-left-radius", want: "8px" },
      { sel: ".vn-lib-search", prop: "border-top-width", want: "1px" },
      { sel: ".vn-lib-search input", prop: "font-size", want: "13px" },
      { sel: ".vn-lib-search input", prop: "border-top-width", want: "0px" },
      { sel: ".vn-lib-search", state: "focus", on: ".vn-lib-search input", prop: "outline-width", want: "2px" },
      { sel: ".vn-lib-search input", state: "focus", prop: "outline-style", want: "none" },
      { sel: ".vn-lib-count", prop: "font-size", want: "12px" },
      { sel: ".vn-lib-count", prop: "white-space", want: "nowrap" },
    ]);
    await expectStylesInSchemes(p, [
      { sel: ".vn-lib-search", prop: "background-color", want: "--card" },
      { sel: ".vn-lib-search", prop: "border-top-color", want: "--border" },
      { sel: ".vn-lib-search", prop: "color", want: "--muted-foreground" },
      { sel: ".vn-lib-search input", prop: "color", want: "--foreground" },
      { sel: ".vn-lib-search input", prop: "background-color", want: "transparent" },
      { sel: ".vn-lib-search", state: "focus", on: ".vn-lib-search input", prop: "outline-color", want: "--ring" },
      { sel: ".vn-lib-count", prop: "color", want: "--muted-foreground" },
    ]);
  });

  test("the list: rows split by a line, a long title cut with an ellipsis, badges and the delete button", async () => {
    const p = await page("library");
    await expectProbes(p, {}, [
      { sel: ".vn-lib-list", prop: "margin-top", want: "24px" },
      { sel: ".vn-lib-list", prop: "list-style-type", want: "none" },
      { sel: ".vn-lib-list", prop: "flex-direction", want: "column" },
      { sel: item(1), prop: "display", want: "flex" },
      { sel: item(1), prop: "align-items", want: "center" },
      { sel: item(1), prop: "column-gap", want: "12px" },
      { sel: item(1), prop: "padding", want: "18px 0px" },
      { sel: item(1), prop: "border-bottom-width", want: "1px" },
      { sel: item(1), prop: "border-top-width", want: "0px" },
      { sel: item(1), prop: "border-top-left-radius", want: "0px" },
      { sel: `${item(1)} .vn-lib-title`, prop: "font-size", want: "14px" },
      { sel: `${item(1)} .vn-lib-title`, prop: "font-weight", want: "500" },
      { sel: `${item(1)} .vn-lib-title`, prop: "text-overflow", want: "ellipsis" },
      { sel: `${item(1)} .vn-lib-title`, prop: "white-space", want: "nowrap" },
      { sel: `${item(1)} .vn-lib-meta`, prop: "font-size", want: "12px" },
      { sel: `${item(1)} .vn-lib-file-icon`, prop: "flex-shrink", want: "0" },
      { sel: `${item(1)} .vn-lib-info`, prop: "min-width", want: "0px" },
      { sel: `${item(1)} .vn-lib-badge`, prop: "font-size", want: "11.52px" },
      { sel: `${item(1)} .vn-lib-badge`, prop: "padding", want: "1.6px 8px" },
      { sel: `${item(1)} .vn-lib-badge`, prop: "border-top-left-radius", want: "6px" },
      { sel: `${item(1)} .vn-lib-del`, prop: "font-size", want: "12.48px" },
      { sel: `${item(1)} .vn-lib-del`, prop: "padding", want: "4px 6.4px" },
      { sel: `${item(1)} .vn-lib-del`, prop: "border-top-width", want: "0px" },
    ]);
    // The long title stays inside its row: the row does not grow past the page.
    const overflow = await p.evaluate(() => {
      const row = document.querySelector(".vn-lib-item");
      const title = row.querySelector(".vn-lib-title");
      return { row: row.scrollWidth - row.clientWidth, cut: title.scrollWidth > title.clientWidth };
    });
    assert.deepEqual(overflow, { row: 0, cut: true });
    await expectStylesInSchemes(p, [
      { sel: item(1), prop: "border-bottom-color", want: "--border" },
      { sel: item(1), prop: "background-color", want: "transparent" },
      { sel: `${item(1)} .vn-lib-file-icon`, prop: "color", want: "--muted-foreground" },
      { sel: `${item(1)} .vn-lib-meta`, prop: "color", want: "--muted-foreground" },
      { sel: `${item(1)} .vn-lib-badge`, prop: "background-color", want: "--secondary" },
      { sel: `${item(1)} .vn-lib-badge`, prop: "color", want: "--foreground" },
      { sel: `${item(3)} .vn-lib-badge-fail`, prop: "background-color", want: "transparent" },
      { sel: `${item(3)} .vn-lib-badge-fail`, prop: "color", want: "--destructive" },
      { sel: `${item(2)} .vn-lib-del`, prop: "color", want: "--muted-foreground" },
      { sel: `${item(2)} .vn-lib-del`, prop: "background-color", want: "transparent" },
      { sel: `${item(2)} .vn-lib-del`, state: "hover", prop: "color", want: "--destructive" },
      { sel: `${item(2)} .vn-lib-del`, state: "hover", prop: "background-color", want: "--secondary" },
    ]);
  });

  test("a pressed delete button asks to confirm in the destructive colour", async () => {
    const p = await page("library");
    await p.click(`${item(3)} .vn-lib-del`);
    await expectStylesInSchemes(p, [{ sel: `${item(3)} .vn-lib-del-armed`, prop: "color", want: "--destructive" }]);
    await expectProbes(p, {}, [
      { sel: `${item(3)} .vn-lib-del-armed`, prop: "font-weight", want: "500" },
      { sel: `${item(3)} .vn-lib-del-armed`, prop: "padding", want: "4px 6.4px" },
      { sel: `${item(3)} .vn-lib-del-armed`, prop: "font-size", want: "12.48px" },
    ]);
  });
});

describe("profile", () => {
  test("the page, its toolbar, identity and overview, and how they tighten at 440px and 360px", async () => {
    const p = await page("profile");
    await expectProbes(p, {}, [
      { sel: ".vn-profile", prop: "max-width", want: "720px" },
      { sel: ".vn-profile", prop: "padding", want: "16px 28px 48px" },
      { sel: ".vn-profile-toolbar", prop: "@height", want: 48 },
      { sel: ".vn-profile-toolbar button", prop: "border-top-left-radius", want: "24px" },
      { sel: ".vn-profile-toolbar button", prop: "padding", want: "12px" },
      { sel: ".vn-profile-toolbar button", state: "focus", prop: "outline-offset", want: "4px" },
      { sel: ".vn-profile-toolbar button", state: "focus", prop: "outline-width", want: "2px" },
      { sel: ".vn-profile-private", prop: "font-size", want: "12px" },
      { sel: ".vn-profile-identity", prop: "padding", want: "32px 0px" },
      { sel: ".vn-profile-identity", prop: "column-gap", want: "18px" },
      { sel: ".vn-profile-avatar", prop: "@width", want: 44 },
      { sel: ".vn-profile-avatar", prop: "border-top-left-radius", want: "50%" },
      { sel: ".vn-profile-name h1", prop: "font-size", want: "24px" },
      { sel: ".vn-profile-name h1", prop: "letter-spacing", want: "-0.65px" },
      { sel: ".vn-profile-name h1", prop: "overflow-wrap", want: "anywhere" },
      { sel: ".vn-profile-overview", prop: "padding", want: "24px" },
      { sel: ".vn-profile-overview", prop: "border-top-left-radius", want: "24px" },
      { sel: ".vn-profile-total strong", prop: "font-size", want: "46px" },
      { sel: ".vn-profile-total strong", prop: "font-variant-numeric", want: "tabular-nums" },
      { sel: ".vn-profile-stats", prop: "grid-template-columns", want: /^(\d+(\.\d+)?px ?){3}$/ },
      { sel: ".vn-profile-stats", prop: "column-gap", want: "12px" },
      { sel: ".vn-profile-stats strong", prop: "font-size", want: "21px" },
    ]);
    await expectProbes(p, { width: 440, height: 760 }, [
      { sel: ".vn-profile", prop: "padding", want: "10px 22px 32px" },
      { sel: ".vn-profile-identity", prop: "padding", want: "26px 0px" },
      { sel: ".vn-profile-identity", prop: "column-gap", want: "14px" },
      { sel: ".vn-profile-avatar", prop: "@width", want: 56 },
      { sel: ".vn-profile-avatar", prop: "font-size", want: "21px" },
      { sel: ".vn-profile-name h1", prop: "font-size", want: "22px" },
      { sel: ".vn-profile-overview", prop: "padding", want: "22px" },
      { sel: ".vn-profile-stats", prop: "column-gap", want: "10px" },
      { sel: ".vn-profile-stats strong", prop: "font-size", want: "20px" },
      { sel: ".vn-profile-heatmap", prop: "column-gap", want: "2px" },
    ]);
    await expectProbes(p, { width: 360, height: 760 }, [
      { sel: ".vn-profile-stats strong", prop: "font-size", want: "18px" },
    ]);
    // Nothing runs past the narrow window.
    const overflow = await p.evaluate(
      () => document.documentElement.scrollWidth - document.documentElement.clientWidth,
    );
    assert.equal(overflow, 0);
    await setState(p, {});
    await expectStylesInSchemes(p, [
      { sel: ".vn-profile", prop: "color", want: "--foreground" },
      { sel: ".vn-profile-private", prop: "color", want: "--muted-foreground" },
      { sel: ".vn-profile-avatar", prop: "background-color", want: "--secondary" },
      { sel: ".vn-profile-overview", prop: "background-color", want: "--foreground 3%" },
      { sel: ".vn-profile-overview", prop: "border-top-color", want: "--foreground 9%" },
      { sel: ".vn-profile-stats", prop: "border-top-color", want: "--foreground 8%" },
      { sel: ".vn-profile-toolbar button", state: "hover", prop: "background-color", want: "--foreground 5%" },
      { sel: ".vn-profile-toolbar button", state: "focus", prop: "outline-color", want: "--primary" },
    ]);
  });

  test("the heatmap: seven rows filled by column, round days in four blue levels, the chosen one outlined", async () => {
    const p = await page("profile");
    const day = (level) => `.vn-profile-day.level-${level}`;
    await expectProbes(p, {}, [
      { sel: ".vn-profile-heatmap", prop: "display", want: "grid" },
      { sel: ".vn-profile-heatmap", prop: "grid-auto-flow", want: "column" },
      { sel: ".vn-profile-heatmap", prop: "grid-template-rows", want: /^(\d+(\.\d+)?px ?){7}$/ },
      { sel: ".vn-profile-heatmap", prop: "column-gap", want: "3px" },
      { sel: ".vn-profile-heatmap", prop: "aspect-ratio", want: "53 / 7" },
      { sel: day(0), prop: "border-top-left-radius", want: "50%" },
      { sel: day(0), prop: "aspect-ratio", want: "1 / 1" },
      { sel: day(0), prop: "padding", want: "0px" },
      { sel: day(0), prop: "border-top-width", want: "0px" },
    ]);
    // 365 days fit the 53 columns: the last day sits in the last column.
    const fit = await p.evaluate(() => {
      const grid = document.querySelector(".vn-profile-heatmap").getBoundingClientRect();
      const days = [...document.querySelectorAll(".vn-profile-day")];
      const last = days.at(-1).getBoundingClientRect();
      return { inside: last.right <= grid.right + 0.5 && last.bottom <= grid.bottom + 0.5, count: days.length };
    });
    assert.deepEqual(fit, { inside: true, count: 365 });
    await expectStylesInSchemes(p, [
      { sel: day(0), prop: "background-color", want: "--foreground 9%" },
      { sel: day(1), prop: "background-color", want: "#3b82f64d" },
      { sel: day(2), prop: "background-color", want: "#3b82f680" },
      { sel: day(3), prop: "background-color", want: "#3b82f6b8" },
      { sel: day(4), prop: "background-color", want: "#3b82f6" },
    ]);
    await p.click(`${day(4)}`);
    await expectStylesInSchemes(p, [
      { sel: '.vn-profile-day[aria-pressed="true"]', prop: "outline-color", want: "--foreground" },
    ]);
    await expectProbes(p, {}, [
      { sel: '.vn-profile-day[aria-pressed="true"]', prop: "outline-width", want: "2px" },
      { sel: '.vn-profile-day[aria-pressed="true"]', prop: "outline-offset", want: "1px" },
    ]);
  });

  test("the period switch, the bars, the summary, the models and the footer", async () => {
    const p = await page("profile");
    const segment = (n) => `.vn-profile-segments button:nth-child(${n})`;
    await expectProbes(p, {}, [
      { sel: ".vn-profile-segments", prop: "padding", want: "4px" },
      { sel: ".vn-profile-segments", prop: "border-top-left-radius", want: "14px" },
      { sel: segment(1), prop: "min-height", want: "36px" },
      { sel: segment(1), prop: "border-top-left-radius", want: "10px" },
      { sel: segment(1), prop: "transition-duration", want: /^0\.15s/ },
      { sel: ".vn-profile-insights", prop: "grid-template-columns", want: /^(\d+(\.\d+)?px ?){2}$/ },
      { sel: ".vn-profile-insights", prop: "row-gap", want: "20px" },
      { sel: ".vn-profile-insights", prop: "column-gap", want: "24px" },
      { sel: ".vn-profile-insights dd", prop: "font-size", want: "21px" },
      { sel: ".vn-profile-models", prop: "list-style-type", want: "none" },
      { sel: ".vn-profile-models li", prop: "padding", want: "15px 0px" },
      { sel: ".vn-profile-models li:last-child", prop: "border-bottom-width", want: "0px" },
      { sel: ".vn-profile-model-icon", prop: "@width", want: 32 },
      { sel: ".vn-profile-model-icon", prop: "border-top-left-radius", want: "10px" },
      { sel: ".vn-profile-model-count", prop: "text-align", want: "right" },
      { sel: ".vn-profile-footer", prop: "padding-top", want: "20px" },
      { sel: ".vn-profile-footer", prop: "font-size", want: "11px" },
      { sel: ".vn-profile-footer summary", prop: "list-style-type", want: "none" },
      { sel: ".vn-profile-footer button", prop: "font-size", want: "12px" },
    ]);
    await expectProbes(p, { motion: "reduce" }, [{ sel: segment(1), prop: "transition-duration", want: "0s" }]);
    await expectStylesInSchemes(p, [
      { sel: ".vn-profile-segments", prop: "background-color", want: "--foreground 5%" },
      { sel: segment(1), prop: "background-color", want: "--foreground 11% over --background" },
      { sel: segment(1), prop: "color", want: "--foreground" },
      { sel: segment(2), prop: "color", want: "--muted-foreground" },
      { sel: ".vn-profile-insights dt", prop: "color", want: "--muted-foreground" },
      { sel: ".vn-profile-model-icon", prop: "background-color", want: "#3b82f60d" },
      { sel: ".vn-profile-model-icon", prop: "color", want: "--primary" },
      { sel: ".vn-profile-models li", prop: "border-bottom-color", want: "--foreground 7%" },
      { sel: ".vn-profile-footer", prop: "border-top-color", want: "--muted-foreground 8%" },
      { sel: ".vn-profile-footer button", prop: "color", want: "--foreground" },
    ]);
    await p.click(segment(2));
    await expectProbes(p, {}, [
      { sel: ".vn-profile-bars", prop: "@height", want: 92 },
      { sel: ".vn-profile-bars", prop: "align-items", want: "flex-end" },
      { sel: ".vn-profile-bars button", prop: "border-top-left-radius", want: "3px" },
      { sel: ".vn-profile-bars button", prop: "border-bottom-left-radius", want: "0px" },
      { sel: ".vn-profile-axis", prop: "font-size", want: "10px" },
    ]);
    await expectStylesInSchemes(p, [{ sel: ".vn-profile-bars button", prop: "background-color", want: "#508cf1" }]);
    await p.click(segment(1));
  });
});
