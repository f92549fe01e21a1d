// Style check of the connector gallery, its cards, menu, tools panel and connect dialog, and of the account and
// VornWork panels: the real settings dialog on a test page with the built stylesheet, computed styles in
// Chromium compared with the design's values in both schemes.

import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { expectProbes, expectStylesInSchemes } from "../styles/harness.mjs";
import { flagSet, startStylePage } from "../lib/stylePage.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));

let style;

before(async () => {
  style = await startStylePage(join(here, "pages/connectorsPage.tsx"), { title: "Ligações" });
});

after(async () => {
  await style?.close();
});

const page = (section = "mcp") => style.view(`?section=${section}`, flagSet("settingsReady"));

const row = ".vn-lig-ligado";
const off = ".vn-lig-ligado[data-desligado]";
const on = ".vn-lig-ligado:not([data-desligado])";

describe("the gallery", () => {
  test("frame, headings, connected rows and the switch", async () => {
    await expectProbes(await page(), {}, [
      { sel: ".vn-lig", prop: "flex-direction", want: "column" },
      { sel: ".vn-lig", prop: "row-gap", want: "28px" },
      { sel: ".vn-lig-titulo", prop: "font-size", want: "15.2px" },
      { sel: ".vn-lig-titulo", prop: "margin-bottom", want: "12px" },
      { sel: ".vn-lig-subtitulo", prop: "text-transform", want: "uppercase" },
      { sel: ".vn-lig-subtitulo", prop: "font-size", want: "12px" },
      { sel: ".vn-lig-lista", prop: "row-gap", want: "8px" },
      { sel: ".vn-lig-lista", prop: "list-style-type", want: "none" },
      { sel: row, prop: "border-top-left-radius", want: "14.4px" },
      { sel: row, prop: "padding", want: "11.2px 12.8px" },
      { sel: `${off} .vn-lig-nome`, prop: "opacity", want: "0.55" },
      { sel: `${on} .vn-lig-nome`, prop: "opacity", want: "1" },
      { sel: ".vn-lig-nome", prop: "text-overflow", want: "ellipsis" },
      { sel: ".vn-lig-interruptor", prop: "width", want: "36px" },
      { sel: ".vn-lig-interruptor", prop: "@height", want: 20.8 },
      { sel: ".vn-lig-interruptor input", prop: "opacity", want: "0" },
      {
        sel: `${on} .vn-lig-interruptor span`,
        pseudo: "::after",
        prop: "transform",
        want: "matrix(1, 0, 0, 1, 15.2, 0)",
      },
      { sel: ".vn-lig-logo", prop: "overflow", want: "hidden" },
      { sel: ".vn-lig-inicial", prop: "font-weight", want: "600" },
    ]);
  });

  test("colours of the rows, the switch, the counts and the warning in both schemes", async () => {
    await expectStylesInSchemes(await page(), [
      { sel: row, prop: "background-color", want: "--card" },
      { sel: row, prop: "border-top-color", want: "--border" },
      { sel: ".vn-lig-conta", prop: "background-color", want: "--secondary" },
      { sel: ".vn-lig-conta", prop: "color", want: "--muted-foreground" },
      { sel: ".vn-lig-subtitulo", prop: "color", want: "--muted-foreground" },
      { sel: `${on} .vn-lig-interruptor span`, prop: "background-color", want: "--primary" },
      { sel: `${off} .vn-lig-interruptor span`, prop: "background-color", want: "--secondary" },
      { sel: `${off} .vn-lig-interruptor span`, pseudo: "::after", prop: "background-color", want: "#fff" },
      { sel: ".vn-lig-ligado .vn-lig-erro", prop: "color", want: "--destructive" },
      { sel: ".vn-lig-ferramentas", prop: "color", want: "--muted-foreground" },
      { sel: ".vn-lig-ferramentas", state: "hover", prop: "color", want: "--foreground" },
      { sel: ".vn-lig-logo", prop: "background-color", want: "#fff" },
      { sel: ".vn-lig-inicial", prop: "color", want: "#fff" },
    ]);
  });

  test("search, chips, grid and cards in both schemes", async () => {
    const p = await page();
    await expectProbes(p, {}, [
      { sel: ".vn-lig-pesquisa", prop: "border-top-left-radius", want: "12.8px" },
      { sel: ".vn-lig-pesquisa input", prop: "font-size", want: "14.4px" },
      { sel: ".vn-lig-chips", prop: "overflow-x", want: "auto" },
      { sel: ".vn-lig-chip", prop: "flex-shrink", want: "0" },
      { sel: ".vn-lig-chip", prop: "padding", want: "5.12px 12px" },
      { sel: ".vn-lig-grelha", prop: "display", want: "grid" },
      { sel: ".vn-lig-grelha", prop: "column-gap", want: "10.4px" },
      { sel: ".vn-lig-cartao", prop: "padding", want: "13.6px" },
      { sel: ".vn-lig-cartao", prop: "border-top-left-radius", want: "14.4px" },
      { sel: ".vn-lig-descricao", prop: "-webkit-line-clamp", want: "2" },
      { sel: ".vn-lig-ligar", prop: "font-size", want: "13.12px" },
      { sel: ".vn-lig-personalizado", prop: "border-top-style", want: "dashed" },
      { sel: ".vn-lig-personalizado", prop: "margin-top", want: "16px" },
    ]);
    await expectStylesInSchemes(p, [
      { sel: ".vn-lig-pesquisa", prop: "background-color", want: "--card" },
      { sel: ".vn-lig-pesquisa input", prop: "color", want: "--foreground" },
      { sel: ".vn-lig-pesquisa input", prop: "background-color", want: "transparent" },
      { sel: '.vn-lig-chip[aria-pressed="true"]', prop: "background-color", want: "--foreground" },
      { sel: '.vn-lig-chip[aria-pressed="true"]', prop: "color", want: "--background" },
      { sel: '.vn-lig-chip[aria-pressed="false"]', prop: "background-color", want: "--card" },
      { sel: '.vn-lig-chip[aria-pressed="false"]', state: "hover", prop: "background-color", want: "--secondary" },
      { sel: '.vn-lig-chip[aria-pressed="false"] span', prop: "color", want: "--muted-foreground" },
      { sel: ".vn-lig-cartao", prop: "background-color", want: "--card" },
      { sel: ".vn-lig-descricao", prop: "color", want: "--muted-foreground" },
      { sel: ".vn-lig-categoria", prop: "color", want: "--muted-foreground" },
      { sel: ".vn-lig-ligar", prop: "background-color", want: "--foreground" },
      { sel: ".vn-lig-ligar", prop: "color", want: "--background" },
      { sel: ".vn-lig-estado", prop: "color", want: "--success" },
      { sel: ".vn-lig-personalizado", prop: "color", want: "--foreground" },
    ]);
  });

  test("the menu and the tools panel in both schemes", async () => {
    const p = await page();
    await p.click('button[aria-label="Mais opções de Notas"]');
    await expectProbes(p, {}, [
      { sel: ".vn-lig-menu", prop: "position", want: "absolute" },
      { sel: ".vn-lig-menu", prop: "z-index", want: "20" },
      { sel: ".vn-lig-menu", prop: "min-width", want: "208px" },
      { sel: ".vn-lig-menu button", prop: "font-size", want: "13.6px" },
    ]);
    await expectStylesInSchemes(p, [
      { sel: ".vn-lig-menu", prop: "background-color", want: "--card" },
      { sel: ".vn-lig-menu", prop: "border-top-color", want: "--border" },
      { sel: ".vn-lig-menu button:not(.vn-lig-perigo)", prop: "color", want: "--foreground" },
      { sel: ".vn-lig-menu .vn-lig-perigo", prop: "color", want: "--destructive" },
    ]);
    await p.keyboard.press("Escape");
    await p.click(`${on} .vn-lig-ferramentas`);
    await p.waitForSelector(".vn-lig-tool");
    await expectProbes(p, {}, [
      { sel: ".vn-lig-tools", prop: "flex-wrap", want: "wrap" },
      { sel: ".vn-lig-tools", prop: "padding-top", want: "9.6px" },
      { sel: ".vn-lig-tool", prop: "font-size", want: "11.52px" },
      { sel: ".vn-lig-ferramentas svg[data-aberto]", prop: "transform", want: "matrix(-1, 0, 0, -1, 0, 0)" },
    ]);
    await expectStylesInSchemes(p, [
      { sel: ".vn-lig-tools", prop: "border-top-color", want: "--border" },
      { sel: ".vn-lig-tool", prop: "background-color", want: "--secondary" },
    ]);
  });

  test("the key dialog sits in the settings dialog, 28rem wide, in both schemes", async () => {
    const p = await page();
    await p.click('button[aria-label="Ligar Forja"]');
    await p.waitForSelector(".vn-lig-modal .vn-lig-dica");
    assert.equal(await p.evaluate(() => document.querySelector(".vn-lig-modal")?.closest("dialog") !== null), true);
    await expectProbes(p, {}, [
      { sel: ".vn-lig-modal", prop: "@width", want: 448 },
      { sel: ".vn-lig-form", prop: "row-gap", want: "13.6px" },
      { sel: ".vn-lig-acoes", prop: "justify-content", want: "flex-end" },
      { sel: ".vn-lig-campo span", prop: "font-weight", want: "500" },
      { sel: ".vn-lig-campo input", prop: "border-top-left-radius", want: "9.6px" },
    ]);
    await expectStylesInSchemes(p, [
      { sel: ".vn-lig-modal", prop: "background-color", want: "--popover" },
      { sel: ".vn-lig-form p:not(.vn-lig-dica)", prop: "color", want: "--muted-foreground" },
      { sel: ".vn-lig-dica", prop: "background-color", want: "--secondary" },
      { sel: ".vn-lig-campo input", prop: "background-color", want: "--background" },
      { sel: ".vn-lig-campo input", prop: "border-top-color", want: "--primary" },
      { sel: ".vn-lig-acoes .vn-lig-botao", prop: "background-color", want: "--card" },
    ]);
  });
});

describe("the account and VornWork panels", () => {
  test("the approval options, lists and saved sessions in both schemes", async () => {
    await expectStylesInSchemes(await page("vornwork"), [
      { sel: ".vn-def-opcao:has(input:checked)", prop: "border-top-color", want: "--primary 55% over --border" },
      { sel: ".vn-def-opcao small", prop: "color", want: "--muted-foreground" },
      { sel: ".vn-def-subtitulo", prop: "color", want: "--muted-foreground" },
      { sel: ".vn-def-lista-texto", prop: "color", want: "--foreground" },
      { sel: ".vn-work-sessions .vn-def-bloco-titulo small", prop: "color", want: "--muted-foreground" },
    ]);
  });

  test("the password fields and the danger block in both schemes", async () => {
    await expectStylesInSchemes(await page("account"), [
      { sel: ".vn-settings-input", prop: "border-top-color", want: "--input" },
      { sel: ".vn-settings-input", prop: "color", want: "--foreground" },
      { sel: ".vn-settings-save", prop: "background-color", want: "--primary" },
      { sel: ".vn-settings-danger-btn", prop: "color", want: "--destructive" },
      { sel: ".vn-settings-danger", prop: "border-top-color", want: "--destructive 40%" },
    ]);
  });
});
