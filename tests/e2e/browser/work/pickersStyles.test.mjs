// Style check of the chat's work-mode pickers: the chat and work switch, the approval picker's trigger, the
// connector chips and the task templates, computed in Chromium from the built stylesheet, in both schemes.

import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { expectStylesInSchemes, launchBrowser } from "../styles/harness.mjs";
import { startTestPage } from "../chat/lib/testPage.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));

let site;
let browser;
let context;
let page;

before(async () => {
  site = await startTestPage(join(here, "pages/pickersStylesPage.tsx"), { title: "Modos" });
  browser = await launchBrowser();
  context = await browser.newContext({ viewport: { width: 1100, height: 900 } });
  page = await context.newPage();
  await page.goto(site.url);
  await page.waitForFunction(() => window.pickersReady === true, null, { timeout: 20_000 });
});

after(async () => {
  await browser?.close();
  await site?.close();
});

const expectStyles = (probes) => expectStylesInSchemes(page, probes);

/** The probes in both schemes with the window narrowed to `width`. */
const expectNarrowStyles = (width, probes) => expectStylesInSchemes(page, probes, { width });
const pressed = '#toggle button[aria-pressed="true"]';
const unpressed = '#toggle button[aria-pressed="false"]';

describe("chat and work switch", () => {
  test("is a rounded track whose current mode is a raised card", async () => {
    await expectStyles([
      { sel: "#toggle .vn-chat-work-toggle", prop: "background-color", want: "--foreground 7% over transparent" },
      { sel: "#toggle .vn-chat-work-toggle", prop: "padding", want: "3px" },
      { sel: "#toggle .vn-chat-work-toggle", prop: "border-top-left-radius", want: "9999px" },
      { sel: pressed, prop: "background-color", want: "--card" },
      { sel: pressed, prop: "color", want: "--foreground" },
      { sel: pressed, prop: "min-width", want: "76px" },
      { sel: pressed, prop: "min-height", want: "34px" },
      { sel: pressed, prop: "font-weight", want: "500" },
      { sel: unpressed, prop: "background-color", want: "transparent" },
      { sel: unpressed, prop: "color", want: "--muted-foreground 80% over --foreground" },
      { sel: "#toggle.vn-work-modes", prop: "column-gap", want: "8px" },
    ]);
  });

  test("keeps its size at the window's minimum: only the title bar's lack of room makes it smaller", async () => {
    await expectNarrowStyles(720, [
      { sel: pressed, prop: "min-width", want: "76px" },
      { sel: pressed, prop: "min-height", want: "34px" },
      { sel: pressed, prop: "font-size", want: "14px" },
    ]);
  });
});

describe("approval picker", () => {
  test("shows its icon beside the label, and at 480px and below only the icon", async () => {
    await expectStyles([
      { sel: "#approval .vn-work-approval", prop: "display", want: "inline-flex" },
      { sel: "#approval .vn-work-approval", prop: "column-gap", want: "6px" },
      { sel: "#approval .vn-work-approval svg", prop: "flex-shrink", want: "0" },
      { sel: "#approval .vn-work-approval-label", prop: "position", want: "static" },
    ]);
    await expectNarrowStyles(420, [
      { sel: "#approval .vn-work-approval-label", prop: "position", want: "absolute" },
      { sel: "#approval .vn-work-approval-label", prop: "width", want: "1px" },
    ]);
  });
});

describe("connector chips", () => {
  test("an allowed connector is tinted with the primary colour, another one stays plain", async () => {
    const allowed = '#chips .vn-work-connector-chip[aria-pressed="true"]';
    const other = '#chips .vn-work-connector-chip[aria-pressed="false"]';
    await expectStyles([
      { sel: "#chips .vn-work-connectors", prop: "column-gap", want: "6px" },
      { sel: "#chips .vn-work-connectors", prop: "margin-bottom", want: "8px" },
      { sel: "#chips .vn-work-connectors-label", prop: "color", want: "--muted-foreground" },
      { sel: "#chips .vn-work-connectors-label", prop: "font-size", want: "12px" },
      { sel: allowed, prop: "border-top-color", want: "--primary 45% over --border" },
      { sel: allowed, prop: "background-color", want: "--primary 14% over transparent" },
      { sel: allowed, prop: "color", want: "--primary-text" },
      { sel: allowed, prop: "min-height", want: "32px" },
      { sel: allowed, prop: "border-top-left-radius", want: "9999px" },
      { sel: other, prop: "border-top-color", want: "--border" },
      { sel: other, prop: "background-color", want: "transparent" },
      { sel: other, prop: "color", want: "--muted-foreground" },
      { sel: "#chips .vn-work-connector-erro", prop: "color", want: "--warning 72% over --foreground" },
    ]);
  });

  test("keyboard focus draws a primary outline", async () => {
    await page.focus('#chips .vn-work-connector-chip[aria-pressed="false"]');
    await page.keyboard.press("Shift+Tab");
    await page.keyboard.press("Tab");
    await expectStyles([
      { sel: "#chips .vn-work-connector-chip:focus-visible", prop: "outline-color", want: "--primary" },
      { sel: "#chips .vn-work-connector-chip:focus-visible", prop: "outline-width", want: "2px" },
    ]);
  });
});

describe("task templates", () => {
  test("are laid out like the chat's chips", async () => {
    await expectStyles([
      { sel: "#templates .vn-work-modelos", prop: "display", want: "flex" },
      { sel: "#templates .vn-work-modelos", prop: "flex-wrap", want: "wrap" },
      { sel: "#templates .vn-work-modelos .vn-chip", prop: "color", want: "--muted-foreground" },
      { sel: "#templates .vn-work-modelos .vn-chip", prop: "min-height", want: "36px" },
    ]);
  });
});
