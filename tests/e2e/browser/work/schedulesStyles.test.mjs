// Style check of the schedules: the list with its state pills, quiet actions and runs, the schedule form with its
// presets, fields and preview, and the proposal card, computed in Chromium from the built stylesheet in both schemes.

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
  site = await startTestPage(join(here, "pages/schedulesStylesPage.tsx"), { title: "Tarefas agendadas" });
  browser = await launchBrowser();
  const context = await browser.newContext({ viewport: { width: 1100, height: 1200 } });
  page = await context.newPage();
  await page.goto(site.url);
  await page.waitForFunction(() => window.schedulesReady === true, null, { timeout: 20_000 });
  // The first schedule's runs, with a failed run and a run's files.
  await page.click("#list li[data-estado='ativo'] .vn-work-sched-actions button[aria-expanded]");
  await page.waitForSelector("#list .vn-work-sched-runs .vn-work-sched-files");
});

after(async () => {
  await browser?.close();
  await site?.close();
});

const expectStyles = (probes) => expectStylesInSchemes(page, probes);
const active = "#list li[data-estado='ativo']";
const proposed = "#list li[data-estado='pendente']";
const failing = "#list li[data-estado='erro']";

describe("ScheduleList", () => {
  test("the new-schedule button is a primary pill; the limits line is small and muted", async () => {
    await expectStyles([
      { sel: "#list .vn-work-sched-new", prop: "background-color", want: "--primary" },
      { sel: "#list .vn-work-sched-new", prop: "color", want: "--primary-foreground" },
      { sel: "#list .vn-work-sched-new", prop: "min-height", want: "36px" },
      { sel: "#list .vn-work-sched-new", prop: "border-top-left-radius", want: /^(999|9999)px$/ },
      { sel: "#list .vn-work-sched-limits", prop: "font-size", want: "12px" },
      { sel: "#list .vn-work-sched-limits", prop: "color", want: "--muted-foreground" },
      { sel: "#list .vn-work-sched", prop: "padding", want: "8px 16px 16px" },
    ]);
  });

  test("the state pill is blue when active and a warning when proposed or paused by errors", async () => {
    await expectStyles([
      { sel: `${active} .vn-work-sched-pill`, prop: "background-color", want: "--primary 15%" },
      { sel: `${active} .vn-work-sched-pill`, prop: "color", want: "--primary-text" },
      { sel: `${proposed} .vn-work-sched-pill`, prop: "background-color", want: "--warning 15%" },
      { sel: `${proposed} .vn-work-sched-pill`, prop: "color", want: "--warning 72% over --foreground" },
      { sel: `${failing} .vn-work-sched-pill`, prop: "background-color", want: "--warning 15%" },
      { sel: `${active} .vn-work-sched-item > svg`, prop: "color", want: "--primary-text" },
      { sel: `${active} .vn-work-sched-item strong`, prop: "font-weight", want: "500" },
      { sel: `${active}`, prop: "border-bottom-color", want: "--border" },
    ]);
  });

  test("a schedule's actions are quiet borderless buttons, the delete one destructive", async () => {
    await expectStyles([
      { sel: `${active} .vn-work-sched-actions button`, prop: "border-top-width", want: "0px" },
      { sel: `${active} .vn-work-sched-actions button`, prop: "min-height", want: "32px" },
      { sel: `${active} .vn-work-sched-actions button`, prop: "border-top-left-radius", want: "8px" },
      { sel: `${active} .vn-work-sched-actions button`, prop: "color", want: "--muted-foreground" },
      { sel: `${active} .vn-work-sched-actions button`, prop: "background-color", want: "transparent" },
      {
        sel: `${active} .vn-work-sched-actions button`,
        state: "hover",
        prop: "background-color",
        want: "--secondary",
      },
      { sel: `${active} .vn-work-sched-danger`, prop: "color", want: "--destructive" },
      { sel: `${active} .vn-work-sched-actions`, prop: "margin-left", want: "18px" },
    ]);
  });

  test("a failed run has a warning pill; a run's files are bordered pills", async () => {
    await expectStyles([
      { sel: `${active} .vn-work-sched-runs`, prop: "padding-left", want: "26px" },
      {
        sel: `${active} li[data-resultado='erro'] .vn-work-sched-pill`,
        prop: "background-color",
        want: "--warning 15%",
      },
      { sel: `${active} li[data-resultado='erro'] small`, prop: "color", want: "--muted-foreground" },
      { sel: `${active} li[data-resultado='concluida'] > button`, prop: "min-height", want: "28px" },
      { sel: `${active} .vn-work-sched-files button`, prop: "border-top-color", want: "--border" },
      { sel: `${active} .vn-work-sched-files button`, prop: "color", want: "--foreground" },
      { sel: `${active} .vn-work-sched-files button`, prop: "font-size", want: "12px" },
    ]);
  });
});

describe("ScheduleForm", () => {
  test("its fields are 12px-radius boxes on the background; the cron field is monospace", async () => {
    await page.click("#form-erro .vn-work-sched-presets button:last-child");
    await expectStyles([
      { sel: "#form .vn-work-sched-form > label", prop: "font-size", want: "12px" },
      { sel: "#form .vn-work-sched-form > label", prop: "color", want: "--muted-foreground" },
      { sel: "#form input[type='text']", prop: "border-top-left-radius", want: "12px" },
      { sel: "#form input[type='text']", prop: "border-top-color", want: "--border" },
      { sel: "#form input[type='text']", prop: "background-color", want: "--background" },
      { sel: "#form input[type='text']", prop: "min-height", want: "38px" },
      { sel: "#form select", prop: "border-top-left-radius", want: "12px" },
      { sel: "#form-erro .vn-work-sched-cron", prop: "font-family", want: /^ui-monospace/ },
      { sel: "#form legend", prop: "font-weight", want: "600" },
      { sel: "#form .vn-work-sched-row", prop: "column-gap", want: "16px" },
    ]);
  });

  test("the chosen preset is tinted blue, the others muted pills", async () => {
    await expectStyles([
      {
        sel: "#form .vn-work-sched-presets button[aria-checked='true']",
        prop: "border-top-color",
        want: "--primary 45% over --border",
      },
      {
        sel: "#form .vn-work-sched-presets button[aria-checked='true']",
        prop: "background-color",
        want: "--primary 14%",
      },
      { sel: "#form .vn-work-sched-presets button[aria-checked='true']", prop: "color", want: "--primary-text" },
      { sel: "#form .vn-work-sched-presets button[aria-checked='false']", prop: "color", want: "--muted-foreground" },
      { sel: "#form .vn-work-sched-presets button[aria-checked='false']", prop: "min-height", want: "34px" },
    ]);
  });

  test("the preview is a secondary box with the description in the foreground and errors in the warning colour", async () => {
    await expectStyles([
      { sel: "#form .vn-work-sched-preview", prop: "background-color", want: "--secondary" },
      { sel: "#form .vn-work-sched-preview", prop: "border-top-left-radius", want: "12px" },
      { sel: "#form .vn-work-sched-preview", prop: "color", want: "--muted-foreground" },
      { sel: "#form .vn-work-sched-preview strong", prop: "color", want: "--foreground" },
      { sel: "#form .vn-work-sched-preview strong", prop: "font-size", want: "13px" },
      {
        sel: "#form-erro .vn-work-sched-preview [role='alert']",
        prop: "color",
        want: "--warning 72% over --foreground",
      },
    ]);
  });

  test("the submit button is primary at the end of the action row", async () => {
    await expectStyles([
      { sel: "#form .vn-work-sched-actions button[type='submit']", prop: "background-color", want: "--primary" },
      { sel: "#form .vn-work-sched-actions button[type='submit']", prop: "color", want: "--primary-foreground" },
      { sel: "#form .vn-work-sched-actions button[type='button']", prop: "border-top-color", want: "--border" },
      { sel: "#form .vn-work-sched-form > .vn-work-sched-actions", prop: "justify-content", want: "flex-end" },
      { sel: "#form .vn-work-sched-form > .vn-work-sched-actions", prop: "margin-top", want: "8px" },
    ]);
  });
});

describe("ScheduleProposalCard", () => {
  test("is a dashed blue-bordered column whose last button is the primary one", async () => {
    await expectStyles([
      { sel: "#proposta .vn-work-proposta", prop: "border-top-style", want: "dashed" },
      { sel: "#proposta .vn-work-proposta", prop: "border-top-color", want: "--primary 50% over --border" },
      { sel: "#proposta .vn-work-proposta", prop: "border-top-left-radius", want: "16px" },
      { sel: "#proposta .vn-work-proposta", prop: "padding", want: "16px" },
      { sel: "#proposta .vn-work-proposta > p > svg", prop: "color", want: "--primary-text" },
      { sel: "#proposta .vn-work-proposta-acoes button:last-child", prop: "background-color", want: "--primary" },
      { sel: "#proposta .vn-work-proposta-acoes button:first-child", prop: "border-top-color", want: "--border" },
    ]);
  });
});
