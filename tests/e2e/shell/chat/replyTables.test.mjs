// A reply's tables in the real program, against the stand-in, as a keyboard user meets them: the wide one is a region
// named "Tabela (rola na horizontal)", reached with Tab from the link before it and scrolled sideways with the arrow
// keys, its cells padded by the stylesheet alone; where the window leaves 767 px or less it stacks into one card
// per row, each cell labelled by its column's header, while the narrow one stays a table; the scroll shadows' caps
// take the colour of what lies behind the table in both themes, after a change of theme too; and on the screen's
// picture, from 720 px up in both themes, every table's cells are drawn with their padding and their text.

import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe } from "node:test";
import { addConversation } from "../../../standin/lib/store.mjs";
import { artefactDir } from "../lib/paths.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { captureScreen, readRegion } from "../lib/screenPicture.mjs";
import { signIn } from "../lib/session.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { storySteps } from "../lib/steps.mjs";
import { elementKey, launchApp, waitFor } from "../lib/webdriver.mjs";
import { mainWindowOf, pageOrigin } from "../lib/x11.mjs";
import { pressSection } from "../settings/settingsDialog.mjs";
import { settle, sizePage } from "../layout/windowSize.mjs";
import { typeInto } from "./chatThread.mjs";

const tabKey = "\uE004";
const leftKey = "\uE012";
const rightKey = "\uE014";
const controlKey = "\uE009";
const escapeKey = "\uE00C";
const releaseKeys = "\uE000";

const title = "Distritos e chuva";
const headers = ["Distrito", "População residente", "Área total em km²", "Densidade", "Concelhos", "Freguesias"];
const reply = [
  "Os dados vêm dos [Censos de 2021](https://exemplo.pt/censos).",
  "",
  `| ${headers.join(" | ")} |`,
  "|:--|--:|--:|--:|--:|--:|",
  "| Lisboa | 2 275 000 | 2 761 | 824 | 16 | 134 |",
  "| Porto | 1 787 000 | 2 395 | 746 | 18 | 243 |",
  "| Braga | 848 000 | 2 706 | 313 | 14 | 347 |",
  "",
  "| Mês | Chuva |",
  "|--|--:|",
  "| Janeiro | 110 mm |",
].join("\n");

let standin;
let home;
let app;
let windowId;

const step = storySteps("reply tables", { app: () => app, standin: () => standin });

/** The two tables as drawn: per wrapper its focus, scroll, stacking and the first body row's cells. */
const readTables = () =>
  app.execute(`
    return [...document.querySelectorAll(".vn-thread .vn-table-wrap")].map((wrap) => {
      const cell = wrap.querySelector("tbody td:nth-child(2)");
      return {
        focused: document.activeElement === wrap,
        role: wrap.getAttribute("role"),
        label: wrap.getAttribute("aria-label"),
        scrollLeft: wrap.scrollLeft,
        hiddenSideways: wrap.scrollWidth - wrap.clientWidth,
        head: getComputedStyle(wrap.querySelector("thead")).display,
        row: getComputedStyle(wrap.querySelector("tbody tr")).display,
        cellPadding: getComputedStyle(cell).padding,
        cellLabel: getComputedStyle(cell, "::before").content,
      };
    });`);

/** The wide table's horizontal scroll once it has stopped moving (a key's scroll is animated). */
const restingScroll = () =>
  app.executeAsync(`
    const done = arguments[0];
    const wrap = document.querySelector(".vn-thread .vn-table-wrap");
    let last = -1;
    let still = 0;
    const look = () => {
      still = wrap.scrollLeft === last ? still + 1 : 0;
      last = wrap.scrollLeft;
      if (still >= 10) done(last);
      else requestAnimationFrame(look);
    };
    look();`);

/** The colour of the wrapper's first cap, and of what lies behind the wrapper, both as the engine computes them. */
const readCaps = () =>
  app.execute(`
    const wrap = document.querySelector(".vn-thread .vn-table-wrap");
    let behind = "transparent";
    for (let node = wrap.parentElement; node; node = node.parentElement) {
      const colour = getComputedStyle(node).backgroundColor;
      if (colour !== "transparent" && !/, 0\\)$/.test(colour)) {
        behind = colour;
        break;
      }
    }
    const image = getComputedStyle(wrap).backgroundImage;
    return { behind, cap: /^linear-gradient\\((rgba?\\([^)]*\\))/.exec(image)?.[1] ?? image };`);

/**
 * Where table `index`'s first body cell of its second column lies in the window, brought into the view: its top
 * padding's strip (inside the row's border and the wrapper's scroll caps) and its text's line.
 */
const readCell = (index) =>
  app.execute(
    `const wrap = document.querySelectorAll(".vn-thread .vn-table-wrap")[arguments[0]];
     wrap.scrollLeft = 0;
     const cell = wrap.querySelector("tbody td:nth-child(2)");
     cell.scrollIntoView({ block: "center" });
     const box = cell.getBoundingClientRect();
     const view = wrap.getBoundingClientRect();
     const padding = parseFloat(getComputedStyle(cell).paddingTop);
     const range = document.createRange();
     range.selectNodeContents(cell);
     const text = [...range.getClientRects()].find((rect) => rect.width > 0 && rect.height > 0);
     const left = Math.max(box.left, view.left + 24) + 2;
     const right = Math.min(box.right, view.right - 24) - 2;
     return {
       padding,
       strip: { x: Math.ceil(left), y: Math.ceil(box.top) + 2, width: Math.floor(right - left), height: Math.floor(padding) - 3 },
       text: text && { x: Math.ceil(text.left), y: Math.ceil(text.top), width: Math.floor(text.width), height: Math.floor(text.height) },
     };`,
    [index],
  );

/** The pixels of `region` that differ from `colour` by more than `tolerance` on a channel. */
function differing(region, colour, tolerance) {
  let count = 0;
  for (let y = 0; y < region.height; y++) {
    for (let x = 0; x < region.width; x++) {
      if (region.rgb(x, y).some((value, channel) => Math.abs(value - colour[channel]) > tolerance)) count++;
    }
  }
  return count;
}

/**
 * What the screen's picture shows wrong in each table's cell (empty when nothing): its top padding drawn as one
 * colour, its text drawn inside the cell. Taken again for a few seconds, since Xvfb may show the last frame a moment
 * longer.
 */
async function cellFaults(place) {
  const origin = await pageOrigin(windowId);
  const onScreen = (rect) => ({ ...rect, x: origin.x + rect.x, y: origin.y + rect.y });
  const faults = [];
  for (const index of [0, 1]) {
    const name = `${place}, table ${index + 1}`;
    let found = [];
    await waitFor(
      async () => {
        // Measured with each picture: the layout may still be moving after a resize or a change of theme.
        const cell = await readCell(index);
        if (cell.strip.height < 2 || cell.strip.width < 8 || !cell.text) {
          found = [`${name}: no room to read (${JSON.stringify(cell)})`];
          return false;
        }
        const file = await captureScreen(join(artefactDir(), "reply-tables-cell.png"));
        const strip = await readRegion(file, onScreen(cell.strip));
        const ground = strip.rgb(0, 0);
        const over = differing(strip, ground, 12);
        const ink = differing(await readRegion(file, onScreen(cell.text)), ground, 60);
        found = [
          ...(over > 0 ? [`${name}: ${over} pixels of its ${cell.padding} px top padding drawn over`] : []),
          ...(ink < 20 ? [`${name}: its text is not drawn (${ink} pixels of ink)`] : []),
        ];
        return found.length === 0;
      },
      { timeoutMs: 5_000, message: name },
    ).catch(() => undefined);
    faults.push(...found);
  }
  return faults;
}

/** Chooses the theme as a person does: Ctrl+, from the message box, the appearance section, Escape. */
async function chooseTheme(label) {
  const theme = { Claro: "light", Escuro: "dark" }[label];
  await typeInto(app, await app.find(".vn-composer-input"), `${controlKey},${releaseKeys}`);
  await app.waitForElement("dialog.vn-preferences-dialog[open] .vn-preferences-nav button");
  await pressSection(app, "Aparência");
  await app.click(await app.waitForElement(`dialog[open] .vn-theme-control button[aria-label="${label}"]`));
  await waitFor(
    async () => (await app.execute(`return document.documentElement.getAttribute("data-theme");`)) === theme,
    { message: `the ${label} theme` },
  );
  await typeInto(app, await app.find("dialog[open] .vn-preferences-search input"), escapeKey);
  await waitFor(() => app.execute(`return document.querySelector("dialog[open]") === null;`), {
    message: "the settings closed",
  });
}

before(async () => {
  standin = await startServiceStandin();
  addConversation(standin.store, { title, exchanges: [["Compara os distritos.", reply]] });
  home = createSandbox("vv-reply-tables-");
  app = await launchApp({ sandbox: home });
  await sizePage(app, { width: 1100, height: 760 });
  await signIn(app);
  windowId = await waitFor(() => mainWindowOf(app), { message: "the program's window in the manager's list" });
});

after(async () => {
  await app?.invoke("token_clear").catch(() => undefined);
  await app?.close();
  home?.remove();
  await standin?.close();
});

describe("a reply's tables", { timeout: 180_000 }, () => {
  step("the conversation opens from the sidebar with both tables", async () => {
    // The list renders again as it loads: the row is looked up and clicked until the thread shows the tables.
    await waitFor(
      async () => {
        const row = await app.execute(
          `return [...document.querySelectorAll(".vn-sidebar .vn-conversation")]
             .find((row) => row.textContent.trim() === arguments[0]) ?? null;`,
          [title],
        );
        if (row !== null) await app.click(row[elementKey]).catch(() => undefined);
        return app.execute(`return document.querySelectorAll(".vn-thread .vn-table-wrap").length === 2;`);
      },
      { timeoutMs: 20_000, message: "the reply's two tables" },
    );
    await settle(app);
    const [wide, narrow] = await readTables();
    assert.equal(wide.role, "region");
    assert.equal(wide.label, "Tabela (rola na horizontal)");
    assert.ok(wide.hiddenSideways > 50, `the wide table fits (${wide.hiddenSideways} px hidden)`);
    assert.equal(narrow.hiddenSideways, 0);
    // 0.5rem and 0.85rem of the stylesheet, nothing of the table's own.
    assert.equal(wide.cellPadding, "8px 13.6px");
    await app.screenshot("reply-tables-light");
  });

  step("Tab from the link before it reaches the wide table, and the arrow keys scroll it", async () => {
    await app.execute(`document.querySelector(".vn-thread .vn-bubble-assistant a[href]").focus();`);
    await app.pressKey(tabKey);
    const [wide] = await readTables();
    assert.equal(wide.focused, true, "the wide table has the focus");
    assert.equal(wide.scrollLeft, 0);
    await app.pressKey(rightKey);
    const right = await restingScroll();
    assert.ok(right > 0, "the arrow key scrolled the table right");
    await app.pressKey(leftKey);
    assert.ok((await restingScroll()) < right, "the arrow key scrolled the table back");
    assert.equal((await readTables())[0].focused, true);
  });

  step("with 767 px or less the wide table stacks into labelled cards, the narrow one stays a table", async () => {
    for (const width of [767, 720]) {
      await sizePage(app, { width, height: 760 });
      await settle(app);
      const [wide, narrow] = await readTables();
      assert.equal(wide.head, "none", `${width} px: the header row hidden`);
      assert.equal(wide.row, "block", `${width} px: a card per row`);
      assert.equal(wide.hiddenSideways, 0, `${width} px: nothing hidden sideways`);
      assert.equal(wide.cellLabel, `"${headers[1]}"`);
      assert.equal(wide.cellPadding, "6.4px 0px");
      assert.equal(narrow.head, "table-header-group");
      assert.equal(narrow.row, "table-row");
    }
    await app.screenshot("reply-tables-stacked");
    await sizePage(app, { width: 768, height: 760 });
    await settle(app);
    const [wide] = await readTables();
    assert.equal(wide.row, "table-row", "768 px: a table again");
    assert.ok(wide.hiddenSideways > 0);
  });

  step("the scroll shadows' caps take the colour behind the table in both themes", async () => {
    await sizePage(app, { width: 1100, height: 760 });
    const light = await readCaps();
    assert.equal(light.cap, light.behind);
    await chooseTheme("Escuro");
    await settle(app);
    const dark = await readCaps();
    assert.equal(dark.cap, dark.behind);
    assert.notEqual(dark.behind, light.behind);
    await app.screenshot("reply-tables-dark");
    await chooseTheme("Claro");
    assert.deepEqual(await readCaps(), light);
  });

  step("from 720 px up, in both themes after a change, the cells are drawn padded with their text", async () => {
    const faults = [];
    for (const theme of ["Escuro", "Claro"]) {
      await chooseTheme(theme);
      for (const width of [720, 767, 768, 800, 880, 960, 1040, 1120, 1200, 1280, 1360, 1400]) {
        await sizePage(app, { width, height: 760 });
        await settle(app);
        faults.push(...(await cellFaults(`${theme}, ${width} px`)));
      }
    }
    assert.deepEqual(faults, []);
  });
});
