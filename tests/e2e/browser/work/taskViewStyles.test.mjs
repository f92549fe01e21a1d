// Style check of the task view itself: the status line by state, the stop button, the result's actions and the
// calm note, computed in Chromium from the interface's built stylesheet, in both schemes.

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
  site = await startTestPage(join(here, "pages/taskViewStylesPage.tsx"), { title: "Tarefas" });
  browser = await launchBrowser();
  const context = await browser.newContext({ viewport: { width: 1100, height: 1200 } });
  page = await context.newPage();
  await page.goto(site.url);
  await page.waitForFunction(() => window.taskViewReady === true, null, { timeout: 20_000 });
});

after(async () => {
  await browser?.close();
  await site?.close();
});

const expectStyles = (probes) => expectStylesInSchemes(page, probes);

describe("WorkTaskView", () => {
  test("the status line's icon is coloured by state and its label is the foreground at weight 500", async () => {
    await expectStyles([
      { sel: "#t-run .vn-work-status-icon", prop: "color", want: "--primary-text" },
      { sel: "#t-done .vn-work-status-icon", prop: "color", want: "--success" },
      { sel: "#t-part .vn-work-status-icon", prop: "color", want: "--warning 72% over --foreground" },
      { sel: "#t-run .vn-work-status", prop: "min-height", want: "32px" },
      { sel: "#t-run .vn-work-status", prop: "font-size", want: "14px" },
      { sel: "#t-run .vn-work-status-label", prop: "color", want: "--foreground" },
      { sel: "#t-run .vn-work-status-label", prop: "font-weight", want: "500" },
    ]);
  });

  test("the stop button is a 32px bordered circle on the card colour", async () => {
    await expectStyles([
      { sel: "#t-run .vn-work-stop", prop: "width", want: "32px" },
      { sel: "#t-run .vn-work-stop", prop: "height", want: "32px" },
      { sel: "#t-run .vn-work-stop", prop: "border-top-color", want: "--border" },
      { sel: "#t-run .vn-work-stop", prop: "background-color", want: "--card" },
      { sel: "#t-run .vn-work-stop", prop: "color", want: "--foreground" },
    ]);
  });

  test("a part-way stop shows its note calmly, in the muted colour at 13px", async () => {
    await expectStyles([
      { sel: "#t-part .vn-work-error.is-calmo", prop: "color", want: "--muted-foreground" },
      { sel: "#t-part .vn-work-error.is-calmo", prop: "font-size", want: "13px" },
      { sel: "#t-part .vn-work-error.is-calmo > svg", prop: "color", want: "--muted-foreground" },
    ]);
  });
});

describe("ResultActions", () => {
  test("are small muted pills with a border, 32px high", async () => {
    await expectStyles([
      { sel: "#t-done .vn-work-result-actions button", prop: "min-height", want: "32px" },
      { sel: "#t-done .vn-work-result-actions button", prop: "font-size", want: "12px" },
      { sel: "#t-done .vn-work-result-actions button", prop: "color", want: "--muted-foreground" },
      { sel: "#t-done .vn-work-result-actions button", prop: "border-top-color", want: "--border" },
      { sel: "#t-done .vn-work-result-actions button", prop: "border-top-left-radius", want: "999px" },
      { sel: "#t-done .vn-work-result-actions", prop: "column-gap", want: "8px" },
    ]);
  });
});
