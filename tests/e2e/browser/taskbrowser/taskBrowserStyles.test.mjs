// Style check of the local task browser: the floating approval card, the panel and its inline high-risk card,
// rendered by the real components with the interface's built stylesheet, in both schemes.

import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { expectStylesInSchemes } from "../styles/harness.mjs";
import { flagSet, startStylePage } from "../lib/stylePage.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));

let style;
let page;

before(async () => {
  style = await startStylePage(join(here, "pages/taskBrowserPage.tsx"), {
    title: "Browser de tarefas",
    viewport: { width: 1100, height: 900 },
  });
  page = await style.view("", flagSet("taskBrowserReady"));
});

after(async () => {
  await style?.close();
});

const expectStyles = (probes) => expectStylesInSchemes(page, probes);

const floating = "#floating .vn-work-approval-card";
const inline = "#panel .vn-work-approval-card";

describe("approval card", () => {
  test("floats above everything at the bottom right, dark, with light-blue accents, in both schemes", async () => {
    await expectStyles([
      { sel: floating, prop: "position", want: "fixed" },
      { sel: floating, prop: "z-index", want: "1000" },
      { sel: floating, prop: "right", want: "22px" },
      { sel: floating, prop: "bottom", want: "22px" },
      { sel: floating, prop: "width", want: 460 },
      { sel: floating, prop: "padding-top", want: "22px" },
      { sel: floating, prop: "border-top-left-radius", want: "20px" },
      { sel: floating, prop: "border-top-color", want: "#93bbff55" },
      { sel: floating, prop: "background-color", want: "#111925" },
      { sel: floating, prop: "color", want: "#edf2fb" },
      { sel: floating, prop: "font-size", want: "13px" },
      { sel: `${floating} header svg`, prop: "color", want: "#9cc0f7" },
      { sel: `${floating} .vn-work-start`, prop: "background-color", want: "#9cc0f7" },
      { sel: `${floating} .vn-work-start`, prop: "color", want: "#111d2f" },
      { sel: `${floating} button`, prop: "border-top-color", want: "#93bbff33" },
      { sel: `${floating} button`, prop: "border-top-left-radius", want: "9px" },
      { sel: `${floating} dl`, prop: "max-height", want: "250px" },
      { sel: `${floating} dl`, prop: "overflow-y", want: "auto" },
      { sel: `${floating} dt`, prop: "font-size", want: "11px" },
      { sel: `${floating} dt`, prop: "color", want: "#9daabb" },
      { sel: `${floating} .vn-work-approval-text`, prop: "white-space", want: "pre-wrap" },
      { sel: `${floating} footer`, prop: "justify-content", want: "flex-end" },
    ]);
  });

  test("a high-risk card inside the panel is in the flow, orange, its reasons in light orange", async () => {
    await expectStyles([
      { sel: inline, prop: "position", want: "static" },
      { sel: inline, prop: "box-shadow", want: /^rgba\(240, 163, 94, 0\.333\) 0px 0px 0px 1px$/ },
      { sel: inline, prop: "border-top-color", want: "#f0a35e99" },
      { sel: `${inline} header svg`, prop: "color", want: "#f0a35e" },
      { sel: `${inline} .vn-work-start`, prop: "background-color", want: "#f0a35e" },
      { sel: `${inline} .vn-work-approval-risks`, prop: "color", want: "#f3c08f" },
      { sel: `${inline} .vn-work-approval-risks`, prop: "padding-left", want: "18px" },
      { sel: `${inline} dd em`, prop: "color", want: "#f3c08f" },
      { sel: `${inline} dd em`, prop: "font-style", want: "normal" },
    ]);
  });
});

describe("panel", () => {
  test("a padded column with a scrolling thread, the goal bubble at the right and the result under a line", async () => {
    await expectStyles([
      { sel: "#panel .vn-work-chat", prop: "display", want: "flex" },
      { sel: "#panel .vn-work-chat", prop: "flex-direction", want: "column" },
      { sel: "#panel .vn-work-chat", prop: "padding-top", want: "18px" },
      { sel: "#panel .vn-work-chat", prop: "row-gap", want: "16px" },
      { sel: "#panel .vn-work-chat-thread", prop: "overflow-y", want: "auto" },
      { sel: "#panel .vn-work-chat-thread", prop: "row-gap", want: "20px" },
      { sel: "#panel .vn-work-chat-thread .vn-bubble-user", prop: "align-self", want: "flex-end" },
      { sel: "#panel .vn-work-chat-thread .vn-bubble-user", prop: "max-width", want: "90%" },
      { sel: "#panel .vn-work-result", prop: "border-top-color", want: "#92b8f726" },
      { sel: "#panel .vn-work-result", prop: "padding-top", want: "18px" },
      { sel: "#panel .vn-work-result > small", prop: "display", want: "block" },
      { sel: "#panel .vn-work-result > small", prop: "font-size", want: "11px" },
      { sel: "#panel .vn-work-result > small", prop: "color", want: "--muted-foreground" },
      { sel: "#panel .vn-work-chat form", prop: "border-top-left-radius", want: "22px" },
      { sel: "#panel .vn-work-chat form", prop: "border-top-color", want: "#8aaff530" },
      { sel: "#panel .vn-work-chat form textarea", prop: "resize", want: "none" },
      { sel: "#panel .vn-work-chat form button", prop: "background-color", want: "#90b8fc" },
      { sel: "#panel .vn-work-chat form button", prop: "color", want: "#071324" },
      { sel: "#panel .vn-work-chat form button", prop: "border-top-left-radius", want: "50%" },
    ]);
  });
});
