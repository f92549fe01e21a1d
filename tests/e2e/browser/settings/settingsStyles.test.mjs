// Style check of the settings dialog: the real dialog on a test page with the interface's built stylesheet,
// computed styles in Chromium compared with the design's values in both schemes and in a narrow window.

import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { expectProbes, expectStylesInSchemes, setState } from "../styles/harness.mjs";
import { flagSet, startStylePage } from "../lib/stylePage.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));

let style;

before(async () => {
  style = await startStylePage(join(here, "pages/settingsPage.tsx"), { title: "Definições" });
});

after(async () => {
  await style?.close();
});

const page = (section = "general") => style.view(`?section=${section}`, flagSet("settingsReady"));

const dialog = ".vn-preferences-dialog";
const nav = ".vn-preferences-nav";

describe("the dialog frame", () => {
  test("820 by 680 at most, 8px under the 56px title bar, rounded, with a blurred backdrop", async () => {
    await expectProbes(await page(), {}, [
      { sel: dialog, prop: "@width", want: 820 },
      { sel: dialog, prop: "@height", want: 680 },
      { sel: dialog, prop: "@top", want: 64 },
      { sel: dialog, prop: "border-top-left-radius", want: "24px" },
      { sel: dialog, prop: "padding", want: "0px" },
      { sel: dialog, prop: "overflow", want: "hidden" },
      { sel: dialog, pseudo: "::backdrop", prop: "backdrop-filter", want: "blur(5px)" },
      { sel: ".vn-preferences-sidebar", prop: "@width", want: 210 },
      { sel: ".vn-preferences-sidebar", prop: "padding", want: "14px 10px" },
      { sel: ".vn-preferences-header", prop: "min-height", want: "66px" },
      { sel: ".vn-preferences-content", prop: "padding", want: "22px 26px 28px" },
      { sel: ".vn-preferences-content", prop: "overflow-y", want: "auto" },
      { sel: ".vn-preferences-back", prop: "display", want: "none" },
      { sel: ".vn-preferences-chevron", prop: "display", want: "none" },
      { sel: `${nav} button`, prop: "min-height", want: "40px" },
      { sel: `${nav} button`, prop: "border-top-left-radius", want: "8px" },
      { sel: ".vn-preferences-group", prop: "padding", want: "16px 10px 7px" },
      { sel: ".vn-version-number", prop: "float", want: "right" },
    ]);
  });

  test("colours of the frame, the list and the current section in both schemes", async () => {
    await expectStylesInSchemes(await page(), [
      { sel: dialog, prop: "background-color", want: "--popover" },
      { sel: dialog, prop: "color", want: "--foreground" },
      { sel: dialog, prop: "border-top-color", want: "--border" },
      { sel: dialog, pseudo: "::backdrop", prop: "background-color", want: "#0006" },
      { sel: ".vn-preferences-sidebar", prop: "background-color", want: "--primary 2% over --popover" },
      { sel: ".vn-preferences-sidebar", prop: "border-right-color", want: "--border" },
      { sel: ".vn-preferences-search", prop: "background-color", want: "--card-muted" },
      { sel: ".vn-preferences-group", prop: "color", want: "--muted-foreground" },
      { sel: `${nav} button[aria-current]`, prop: "background-color", want: "--primary 13%" },
      { sel: `${nav} button[aria-current] svg`, prop: "color", want: "--primary" },
      { sel: `${nav} button:not([aria-current])`, state: "hover", prop: "background-color", want: "--secondary" },
      { sel: ".vn-preferences-footer", prop: "color", want: "--muted-foreground" },
    ]);
  });
});

describe("rows and blocks", () => {
  test("a row, its caption, the text field and its count", async () => {
    await expectProbes(await page(), {}, [
      { sel: '[data-definicao="general.atividade"]', prop: "min-height", want: "64px" },
      { sel: '[data-definicao="general.atividade"]', prop: "justify-content", want: "space-between" },
      { sel: '[data-definicao="general.atividade"] small', prop: "font-size", want: "12px" },
      { sel: ".vn-preferences-field textarea", prop: "padding", want: "12px 14px" },
      { sel: ".vn-preferences-field textarea", prop: "resize", want: "vertical" },
      { sel: ".vn-field-count", prop: "text-align", want: "right" },
      { sel: ".vn-field-count", prop: "font-size", want: "10px" },
      { sel: ".vn-profile-avatar", prop: "border-top-left-radius", want: "50%" },
    ]);
  });

  test("the switch pill and knob, the list and the danger button in both schemes", async () => {
    const personal = await page("personalization");
    await expectStylesInSchemes(personal, [
      { sel: 'input[role="switch"]:checked', prop: "background-color", want: "--primary" },
      { sel: 'input[role="switch"]:checked', pseudo: "::after", prop: "background-color", want: "--background" },
      { sel: ".vn-def-lista-texto", prop: "color", want: "--foreground" },
      { sel: ".vn-def-icone", prop: "color", want: "--muted-foreground" },
      { sel: ".vn-def-link-perigo", prop: "color", want: "--destructive" },
      { sel: ".vn-preference-row .vn-model-trigger", prop: "background-color", want: "--card-muted" },
    ]);
    await expectProbes(personal, {}, [
      { sel: 'input[role="switch"]', prop: "@width", want: 36 },
      { sel: 'input[role="switch"]', prop: "@height", want: 22 },
      { sel: 'input[role="switch"]:checked', pseudo: "::after", prop: "left", want: "16px" },
    ]);
    const data = await page("data");
    await expectStylesInSchemes(data, [
      { sel: ".vn-def-botao-perigo", prop: "color", want: "--destructive" },
      { sel: ".vn-def-botao-perigo", prop: "border-top-color", want: "--destructive 45% over --border" },
      { sel: ".vn-def-botao:not(.vn-def-botao-perigo)", prop: "background-color", want: "--card" },
    ]);
  });

  test("the theme control shows icon-only 32px buttons inside the dialog", async () => {
    const appearance = await page("appearance");
    await expectProbes(appearance, {}, [
      { sel: ".vn-theme-control button", prop: "@width", want: 32 },
      { sel: ".vn-theme-control button span", prop: "display", want: "none" },
    ]);
    await expectStylesInSchemes(appearance, [
      { sel: ".vn-theme-control", prop: "background-color", want: "--sidebar" },
      { sel: ".vn-theme-control button.is-active", prop: "background-color", want: "--card" },
    ]);
  });

  test("the security callout and the link rows", async () => {
    await expectStylesInSchemes(await page("seguranca"), [
      { sel: ".vn-preferences-callout", prop: "background-color", want: "--card-muted" },
      { sel: ".vn-preferences-callout p", prop: "color", want: "--muted-foreground" },
      { sel: ".vn-def-linha .vn-preference-value", prop: "color", want: "--muted-foreground" },
    ]);
  });
});

describe("narrow windows", () => {
  test("the list alone, full-height, with 54px rows and chevrons", async () => {
    const p = await page("usage");
    await expectProbes(p, { width: 700, height: 700 }, [
      { sel: dialog, prop: "@width", want: 684 },
      { sel: ".vn-preferences-main", prop: "display", want: "none" },
      { sel: ".vn-preferences-sidebar", prop: "@width", want: 682 },
      { sel: `${nav} button`, prop: "min-height", want: "54px" },
      { sel: `${nav} button`, prop: "font-size", want: "16px" },
      { sel: ".vn-preferences-chevron", prop: "display", want: "block" },
      { sel: ".vn-preferences-sidebar-heading", prop: "flex-direction", want: "row-reverse" },
    ]);
  });

  test("a chosen section alone, with the back button, in both schemes", async () => {
    const p = await page("about");
    await setState(p, { width: 700, height: 700 });
    await p.click(`${nav} button[aria-current]`);
    await expectStylesInSchemes(
      p,
      [
        { sel: ".vn-preferences-sidebar", prop: "display", want: "none", colour: false },
        { sel: ".vn-preferences-back", prop: "display", want: "grid", colour: false },
        { sel: ".vn-preferences-back", prop: "color", want: "--foreground" },
        { sel: ".vn-preferences-content", prop: "padding", want: "20px 18px 28px", colour: false },
      ],
      { width: 700, height: 700 },
    );
  });
});
