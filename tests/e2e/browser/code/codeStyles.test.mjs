// Style check of the coding workspace: the real transcript parts, composer and review pane on a test page, the
// interface's built stylesheet, computed styles in Chromium compared with the design's values in both schemes.

import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { SCHEMES, expectProbes as expectProbesIn } from "../styles/harness.mjs";
import { flagSet, startStylePage } from "../lib/stylePage.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));

let style;
let page;

before(async () => {
  style = await startStylePage(join(here, "pages/codePage.tsx"), {
    title: "Vorn Code",
    viewport: { width: 1300, height: 900 },
  });
  page = await style.view("", flagSet("codeReady"));
});

after(async () => {
  await style?.close();
});

/** Runs the probes that `probes(state)` gives under each state, at the page's own size unless a state says. */
async function expectProbes(states, probes) {
  for (const state of states) await expectProbesIn(page, { width: 1300, height: 900, ...state }, probes(state));
}

const diffColours = {
  light: { add: "#1a7f37", del: "#c1121f", addBg: "#1a7f3724", delBg: "#c1121f24" },
  dark: { add: "#4ade80", del: "#f87171", addBg: "#4ade801f", delBg: "#f871711f" },
};

describe("workspace", () => {
  test("gives the review pane a second column above 1000px and floats it over the conversation below", async () => {
    await expectProbes(SCHEMES, () => [
      { sel: "#workspace", prop: "display", want: "grid" },
      { sel: "#workspace", prop: "grid-template-columns", want: /^\d+(\.\d+)?px 416px$/ },
      { sel: ".vn-code-review", prop: "position", want: "static" },
      { sel: ".vn-code-review", prop: "background-color", want: "--card-muted" },
      { sel: ".vn-code-review", prop: "border-left-color", want: "--border" },
    ]);
    await expectProbes([{ theme: "light", scheme: "light", width: 900 }], () => [
      { sel: ".vn-code-review", prop: "position", want: "absolute" },
      { sel: ".vn-code-review", prop: "z-index", want: "5" },
      { sel: "#workspace", prop: "grid-template-columns", want: /^\d+(\.\d+)?px$/ },
    ]);
  });
});

describe("transcript", () => {
  test("user turns, plan items, failed step groups and errors take their colours", async () => {
    await expectProbes(SCHEMES, () => [
      { sel: ".vn-code-user", prop: "background-color", want: "--secondary" },
      { sel: ".vn-code-user", prop: "border-top-right-radius", want: "12px" },
      { sel: ".vn-code-asst", prop: "font-size", want: "13px" },
      { sel: ".vn-code-todo.is-completed", prop: "color", want: "--primary" },
      { sel: ".vn-code-todo.is-in_progress", prop: "color", want: "--foreground" },
      { sel: ".vn-code-todo.is-in_progress", prop: "font-weight", want: "600" },
      { sel: ".vn-code-todo.is-pending", prop: "color", want: "--muted-foreground" },
      { sel: "#steps-failed .vn-passos", prop: "border-top-color", want: "--destructive 40% over --border" },
      { sel: "#steps-failed .vn-passos-falhas", prop: "color", want: "--destructive" },
      { sel: ".vn-code-err", prop: "color", want: "--destructive" },
      { sel: ".vn-code-mudanca", prop: "border-top-left-radius", want: "8px" },
    ]);
  });
});

describe("diff", () => {
  test("colours added and removed lines by the chosen scheme, also against the system's", async () => {
    const states = [...SCHEMES, { theme: "light", scheme: "dark" }, { theme: null, scheme: "dark" }];
    await expectProbes(states, (state) => {
      const c = diffColours[state.theme ?? state.scheme];
      return [
        { sel: "#diff .vn-diff-add", prop: "color", want: c.add },
        { sel: "#diff .vn-diff-del", prop: "color", want: c.del },
        { sel: "#diff .vn-diff-linha.is-add", prop: "background-color", want: c.addBg },
        { sel: "#diff .vn-diff-linha.is-del", prop: "background-color", want: c.delBg },
        { sel: "#diff .vn-diff-linha.is-add .vn-diff-marca", prop: "color", want: c.add },
        // Four columns: two equal number columns, the mark, then the text.
        { sel: "#diff .vn-diff-linha", prop: "grid-template-columns", want: /^(\S+)px \1px \S+px \S+px$/ },
        { sel: "#diff .vn-diff-corpo", prop: "max-height", want: "340px" },
        { sel: "#diff .vn-diff", prop: "background-color", want: "--background" },
        { sel: "#diff .vn-diff-nome", prop: "font-weight", want: "600" },
      ];
    });
  });

  test("inside the review pane keeps lines unwrapped at 10px", async () => {
    await expectProbes(SCHEMES, () => [
      { sel: ".vn-code-review .vn-diff", prop: "font-size", want: "10px" },
      { sel: ".vn-code-review .vn-diff-linha", prop: "white-space", want: "pre" },
    ]);
  });
});

describe("approval and composer", () => {
  test("the approve button is blue with dark text and darkens on hover; stop is red", async () => {
    await expectProbes(SCHEMES, () => [
      { sel: ".vn-code-approve-head", prop: "color", want: "--primary" },
      { sel: ".vn-code-btn-ok", prop: "background-color", want: "#508eed" },
      { sel: ".vn-code-btn-ok", prop: "color", want: "#07101d" },
      { sel: ".vn-code-btn-ok", state: "hover", prop: "background-color", want: "#508eed 88% over #000000" },
      { sel: ".vn-code-btn-ok", state: "hover", prop: "filter", want: "brightness(0.9)" },
      { sel: ".vn-code-review .vn-code-btn:not(.vn-code-btn-ok)", prop: "background-color", want: "--card" },
      { sel: ".vn-code-send-stop", prop: "background-color", want: "--destructive" },
      { sel: ".vn-code-send-stop", prop: "color", want: "#ffffff" },
      { sel: ".vn-code-mode.is-on", prop: "background-color", want: "--brand-wash" },
      { sel: ".vn-code-mode.is-on", prop: "color", want: "--primary-text" },
      { sel: ".vn-code-composer", prop: "background-color", want: "--card" },
      { sel: ".vn-code-composer", prop: "border-top-left-radius", want: "18px" },
    ]);
  });
});
