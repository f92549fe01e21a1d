// Style check of the tasks dialog: its size, the filter row, the tabs, the sessions list with its state colours,
// the audit log's button and the log under its session, computed in Chromium from the built stylesheet, in both
// schemes.

import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import assert from "node:assert/strict";
import { axeViolations, describeViolations } from "../lib/axe.mjs";
import { SCHEMES, expectStylesInSchemes, launchBrowser, setState } from "../styles/harness.mjs";
import { startTestPage } from "../chat/lib/testPage.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));

let site;
let browser;
let page;

before(async () => {
  site = await startTestPage(join(here, "pages/tasksPanelStylesPage.tsx"), { title: "Tarefas" });
  browser = await launchBrowser();
  const context = await browser.newContext({ viewport: { width: 1100, height: 900 } });
  page = await context.newPage();
  await page.goto(site.url);
  await page.waitForFunction(() => window.tasksPanelReady === true, null, { timeout: 20_000 });
});

after(async () => {
  await browser?.close();
  await site?.close();
});

const expectStyles = (probes) => expectStylesInSchemes(page, probes);
const item = (estado) => `.vn-work-tasks-list > li[data-estado="${estado}"]`;

describe("the tasks dialog", () => {
  test("is at most 36rem wide and min(86dvh, 44rem) high", async () => {
    await expectStyles([
      { sel: ".vn-modal.vn-work-tasks", prop: "max-width", want: "576px" },
      { sel: ".vn-modal.vn-work-tasks", prop: "max-height", want: "min(86dvh, 44rem)", css: true },
      { sel: ".vn-modal.vn-work-tasks", prop: "@width", want: 576 },
    ]);
  });

  test("lays its filters out as separate pills; the chosen one loses its border", async () => {
    const row = ".vn-work-tasks .vn-chat-work-toggle";
    const chosen = `${row} button[aria-pressed="true"]`;
    const other = `${row} button[aria-pressed="false"]`;
    await expectStyles([
      { sel: row, prop: "flex-wrap", want: "wrap" },
      { sel: row, prop: "column-gap", want: "6px" },
      { sel: row, prop: "margin", want: "12px 16px 4px" },
      { sel: row, prop: "padding", want: "0px" },
      { sel: row, prop: "border-top-width", want: "0px" },
      { sel: row, prop: "background-color", want: "transparent" },
      { sel: other, prop: "flex-shrink", want: "0" },
      { sel: other, prop: "min-height", want: "32px" },
      { sel: other, prop: "padding", want: "4px 12px" },
      { sel: other, prop: "border-top-color", want: "--border" },
      { sel: other, prop: "white-space", want: "nowrap" },
      { sel: chosen, prop: "border-top-color", want: "transparent" },
      { sel: chosen, prop: "color", want: "--foreground" },
      { sel: other, prop: "outline-color", want: "--primary", state: "focus" },
    ]);
  });

  test("marks the selected tab with a primary line and the foreground, and draws the focus inside", async () => {
    const selected = '.vn-work-tabs [role="tab"][aria-selected="true"]';
    const other = '.vn-work-tabs [role="tab"][aria-selected="false"]';
    await expectStyles([
      { sel: ".vn-work-tabs", prop: "column-gap", want: "4px" },
      { sel: ".vn-work-tabs", prop: "margin", want: "10px 16px 0px" },
      { sel: ".vn-work-tabs", prop: "border-bottom-color", want: "--border" },
      { sel: other, prop: "min-height", want: "38px" },
      { sel: other, prop: "padding", want: "6px 12px" },
      { sel: other, prop: "border-bottom-width", want: "2px" },
      { sel: other, prop: "border-bottom-color", want: "transparent" },
      { sel: other, prop: "font-size", want: "13px" },
      { sel: other, prop: "font-weight", want: "500" },
      { sel: other, prop: "color", want: "--muted-foreground" },
      { sel: selected, prop: "border-bottom-color", want: "--primary" },
      { sel: selected, prop: "color", want: "--foreground" },
      { sel: selected, prop: "outline-offset", want: "-2px", state: "focus" },
      { sel: selected, prop: "outline-color", want: "--primary", state: "focus" },
      { sel: ".vn-work-tabpanel", prop: "min-height", want: "0px" },
      { sel: ".vn-work-tabpanel", prop: "overflow-y", want: "auto" },
    ]);
  });

  test("lists sessions with a line between them, an ellipsed goal and a tabular time", async () => {
    const open = `${item("running")} .vn-work-task-open`;
    await expectStyles([
      { sel: ".vn-work-tasks-list", prop: "list-style-type", want: "none" },
      { sel: ".vn-work-tasks-list", prop: "padding", want: "4px 8px 8px" },
      { sel: ".vn-work-tasks-list", prop: "overflow-y", want: "auto" },
      { sel: item("running"), prop: "flex-wrap", want: "wrap" },
      { sel: item("running"), prop: "column-gap", want: "4px" },
      { sel: item("running"), prop: "border-top-color", want: "--border" },
      { sel: item("approval"), prop: "border-top-width", want: "0px" },
      { sel: open, prop: "flex-grow", want: "1" },
      { sel: open, prop: "padding", want: "10px 8px" },
      { sel: open, prop: "border-top-left-radius", want: "10px" },
      { sel: open, prop: "text-align", want: "left" },
      { sel: open, prop: "background-color", want: "--secondary", state: "hover" },
      { sel: open, prop: "outline-color", want: "--ring", state: "focus" },
      { sel: open, prop: "outline-offset", want: "1px", state: "focus" },
      { sel: `${item("stopped")} .vn-work-task-open`, prop: "background-color", want: "transparent", state: "hover" },
      { sel: `${open} strong`, prop: "text-overflow", want: "ellipsis" },
      { sel: `${open} strong`, prop: "white-space", want: "nowrap" },
      { sel: `${open} strong`, prop: "font-size", want: "14px" },
      { sel: `${open} strong`, prop: "font-weight", want: "500" },
      { sel: `${open} time`, prop: "font-size", want: "12px" },
      { sel: `${open} time`, prop: "font-variant-numeric", want: "tabular-nums" },
      { sel: `${open} time`, prop: "color", want: "--muted-foreground" },
    ]);
  });

  test("colours the state by what the session needs: waiting warns, running and done only tint the dot", async () => {
    const dot = (estado) => `${item(estado)} .vn-work-task-dot`;
    const state = (estado) => `${item(estado)} .vn-work-task-estado`;
    await expectStyles([
      { sel: dot("stopped"), prop: "width", want: "7px" },
      { sel: dot("stopped"), prop: "background-color", want: "--muted-foreground" },
      { sel: dot("stopped"), prop: "opacity", want: "0.6" },
      { sel: state("stopped"), prop: "color", want: "--muted-foreground" },
      { sel: state("stopped"), prop: "font-size", want: "12px" },
      { sel: state("approval"), prop: "color", want: "--warning 72% over --foreground" },
      { sel: dot("approval"), prop: "background-color", want: "--warning" },
      { sel: dot("approval"), prop: "opacity", want: "1" },
      { sel: dot("running"), prop: "background-color", want: "--primary" },
      { sel: state("running"), prop: "color", want: "--muted-foreground" },
      { sel: dot("done"), prop: "background-color", want: "--success" },
    ]);
  });

  test("shows the audit button as a 36px square, lit while its log is open, and the log on its own line", async () => {
    const button = `${item("approval")} .vn-work-task-log`;
    const closed = `${item("running")} .vn-work-task-log`;
    await page.click(button);
    await page.waitForSelector(`${item("approval")} .vn-work-audit`);
    await expectStyles([
      { sel: closed, prop: "width", want: "36px" },
      { sel: closed, prop: "height", want: "36px" },
      { sel: closed, prop: "border-top-left-radius", want: "10px" },
      { sel: closed, prop: "color", want: "--muted-foreground" },
      { sel: closed, prop: "background-color", want: "--secondary", state: "hover" },
      { sel: button, prop: "background-color", want: "--secondary" },
      { sel: button, prop: "color", want: "--foreground" },
      { sel: `${item("approval")} .vn-work-audit`, prop: "margin", want: "0px 8px 8px" },
      {
        sel: `${item("approval")} .vn-work-audit`,
        prop: "@width",
        want: await page.evaluate((sel) => document.querySelector(sel).clientWidth - 16, item("approval")),
        near: 1,
      },
    ]);
  });

  test("sets «Mostrar mais» apart from the list", async () => {
    await expectStyles([
      { sel: ".vn-work-tasks .vn-work-more", prop: "margin", want: "8px 16px 12px" },
      { sel: ".vn-work-tasks .vn-work-more", prop: "color", want: "--primary-text" },
    ]);
  });

  test("has no serious accessibility faults in either scheme, with a log open", async () => {
    for (const scheme of SCHEMES) {
      await setState(page, scheme);
      const violations = await axeViolations(page, { include: ".vn-modal-backdrop" });
      assert.deepEqual(violations, [], `${JSON.stringify(scheme)}\n${describeViolations(violations)}`);
    }
  });
});
