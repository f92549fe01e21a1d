// Style check of the task view's cards, command output and live browser view: the real components on a test page,
// the interface's built stylesheet, computed styles in Chromium compared with the design's values in both schemes.

import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { expectStylesInSchemes, launchBrowser } from "../styles/harness.mjs";
import { startTestPage } from "../chat/lib/testPage.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));

let site;
let browser;
let page;

before(async () => {
  site = await startTestPage(join(here, "pages/workPage.tsx"), { title: "Tarefa" });
  browser = await launchBrowser();
  const context = await browser.newContext({ viewport: { width: 1100, height: 900 } });
  page = await context.newPage();
  await page.goto(site.url);
  await page.waitForFunction(() => window.workReady === true, null, { timeout: 20_000 });
});

after(async () => {
  await browser?.close();
  await site?.close();
});

const expectColours = (probes, extra) => expectStylesInSchemes(page, probes, extra);

describe("cards", () => {
  test("a high-risk approval is tinted red with a red target frame and danger button; a normal one blue", async () => {
    await expectColours([
      { sel: "#confirm-high .vn-work-confirm", prop: "border-top-color", want: "--destructive 50% over --border" },
      { sel: "#confirm-high .vn-work-confirm", prop: "background-color", want: "--destructive 6% over --card" },
      { sel: "#confirm-high .vn-work-confirm-target", prop: "outline-color", want: "--destructive" },
      { sel: "#confirm-high .vn-work-btn.is-danger", prop: "background-color", want: "--destructive" },
      { sel: "#confirm-high .vn-work-confirm-kicker", prop: "color", want: "--destructive" },
      { sel: "#confirm .vn-work-confirm", prop: "border-top-color", want: "--primary 45% over --border" },
      { sel: "#confirm .vn-work-confirm", prop: "background-color", want: "--primary 5% over --card" },
      { sel: "#confirm .vn-work-btn.is-primary", prop: "background-color", want: "--primary" },
      { sel: "#confirm .vn-work-btn.is-primary", prop: "color", want: "--primary-foreground" },
    ]);
  });

  test("a card is a 16px-radius column with 16px padding, its buttons fully rounded and 40px high", async () => {
    await expectColours([
      { sel: "#confirm .vn-work-card", prop: "border-top-left-radius", want: "16px" },
      { sel: "#confirm .vn-work-card", prop: "padding", want: "16px" },
      { sel: "#confirm .vn-work-card", prop: "row-gap", want: "8px" },
      { sel: "#confirm .vn-work-btn", prop: "min-height", want: "40px" },
      { sel: "#confirm .vn-work-btn", prop: "border-top-left-radius", want: "9999px" },
      { sel: "#question .vn-work-option", prop: "min-height", want: "44px" },
      { sel: "#question .vn-work-send", prop: "background-color", want: "--secondary" },
    ]);
  });
});

describe("command output", () => {
  test("stays a dark block with light text in both schemes; a failed exit code is a warning pill", async () => {
    await page.evaluate(() => {
      document.querySelector("#cmd details")?.setAttribute("open", "");
    });
    await expectColours([
      { sel: "#cmd .vn-work-code", prop: "background-color", want: "#0b0f17" },
      { sel: "#cmd .vn-work-code", prop: "color", want: "#d8e2f0" },
      { sel: "#cmd .vn-work-code", prop: "white-space", want: "pre-wrap" },
      { sel: "#cmd .vn-work-cmd-estado", prop: "color", want: "--warning 72% over --foreground" },
    ]);
  });
});

describe("live view", () => {
  test("while the user controls, the screen's edge is the warning colour and the badge the warning fill", async () => {
    await expectColours([
      { sel: "#live .vn-work-live-screen", prop: "border-top-color", want: "--warning 72% over --foreground" },
      { sel: "#live .vn-work-live-badge", prop: "background-color", want: "--warning" },
      { sel: "#live .vn-work-live-badge", prop: "color", want: "#1d1206" },
      { sel: "#live .vn-work-live-dot", prop: "background-color", want: "--success" },
      { sel: "#live .vn-work-live-keyboard", prop: "opacity", want: "0" },
      { sel: "#live .vn-work-live-actions .is-primary", prop: "background-color", want: "--primary" },
    ]);
  });
});
