// The title bar of the real program at every width the window allows, against the stand-in, while an update is
// offered, downloads slowly (without and with its size known) and waits for the restart, with a conversation open
// and the sidebar shown and hidden: no two items overlap, each is drawn whole and takes the click at its centre,
// and the title, when it shows, keeps a few characters. Where there is room no measure is taken: at 1400 px on the
// chat, the library and the code screen, and at 850 px on the library's short toolbar. At the window's minimum the
// update's words show in every phase, and the chat header holds a long group name, a temporary conversation's chip
// and a rename in progress. The screenshots at five widths per phase are for a person to look at.

import assert from "node:assert/strict";
import { after, before, describe } from "node:test";
import { addConversation } from "../../../standin/lib/store.mjs";
import { enterKey, typeInto } from "../chat/chatThread.mjs";
import { navigateInApp } from "../lib/appNavigation.mjs";
import { storySteps } from "../lib/steps.mjs";
import { waitFor } from "../lib/webdriver.mjs";
import { openProject, startLayoutSession } from "./layoutSession.mjs";
import { titleBarHelpers } from "./pageGeometry.mjs";
import { settle, sizePage } from "./windowSize.mjs";

const height = 760;
const widths = [...Array.from({ length: 35 }, (_, i) => 720 + 20 * i), 850, 851].sort((a, b) => a - b);
const shotWidths = new Set([720, 860, 900, 960, 1100]);
const escapeKey = "\uE00C";

const longTitle = "Fim de semana em Lisboa com os amigos da faculdade";
const longGroup = "Viagens de família, férias de verão e fins de semana prolongados";
// Large enough that the held download shows a percentage well short of 100.
const newProgram = Buffer.concat([Buffer.from("#!/bin/sh\n#"), Buffer.alloc(1 << 20, "a"), Buffer.from("\n")]);

let standin;
let app;
let close;
let longId;
let groupedId;

const step = storySteps("titlebar", { app: () => app, standin: () => standin });

function seedConversations(store) {
  const at = Date.now();
  ({ id: longId } = addConversation(store, { title: longTitle, exchanges: [["Ajuda-me.", "Feito."]] }));
  const groupId = store.id("g");
  store.groups.set(groupId, { id: groupId, name: longGroup, memory: "" });
  ({ id: groupedId } = addConversation(store, {
    title: "Roteiro para o Alentejo",
    exchanges: [["Um roteiro?", "Aqui está."]],
    at: new Date(at - 60_000).toISOString(),
  }));
  store.conversations.get(groupedId).groupId = groupId;
}

/** Puts the stand-in's downloads on hold after `share` of the package, or lifts the hold (`null`), with a cut. */
async function holdDownloads(share, { announceLength = true, cut = false } = {}) {
  const path = `${standin.url}/__standin/release/hold${cut ? "?cut=1" : ""}`;
  const answer =
    share === null
      ? await fetch(path, { method: "DELETE" })
      : await fetch(path, {
          method: "POST",
          headers: { "content-type": "application/json" },
          body: JSON.stringify({ afterBytes: Math.round(newProgram.length * share), announceLength }),
        });
  assert.equal(answer.status, 204);
}

/** The text of the title bar's update button or status, or null while it shows none. */
const updateText = () =>
  app.execute(`return document.querySelector(".vn-window-acessorio .vn-botao-atualizar")?.textContent ?? null;`);

const waitForUpdateText = (accept, message) =>
  waitFor(async () => accept(await updateText()), { timeoutMs: 30_000, message });

async function openConversation(id, title) {
  await navigateInApp(app, `/chat/${id}`);
  await waitFor(
    () => app.execute(`return document.querySelector(".vn-header-title-btn")?.textContent === arguments[0];`, [title]),
    { timeoutMs: 20_000, message: `the conversation "${title}"` },
  );
}

async function showSidebar(shown) {
  const collapsed = () =>
    app.execute(`return document.querySelector(".vn-sidebar").classList.contains("vn-sidebar-collapsed");`);
  if ((await collapsed()) === !shown) return;
  await app.click(await app.find(".vn-sidebar-toolbar .vn-rail-collapse"));
  await waitFor(async () => (await collapsed()) === !shown, { message: `the sidebar ${shown ? "shown" : "hidden"}` });
  await settle(app);
}

/** Why the title bar's items are not each drawn whole, apart, and taking their own clicks; one script. */
const titleBarFaults = () =>
  app.execute(`
    ${titleBarHelpers}
    const items = titleBarItems();
    const faults = [
      ...overlaps(items),
      ...items.flatMap((item) => clipFaults(item).map((fault) => describe(item) + ": " + fault)),
      ...clickFaults(items),
      ...squashedIcons(items),
    ];
    const title = document.querySelector(".vn-header-title");
    if (title && shown(title)) {
      const visible = visibleCharacters(title);
      if (visible < Math.min(6, title.textContent.length)) faults.push("the title shows " + visible + " characters");
    }
    return faults;`);

/**
 * The widths from 720 px up, sidebar shown and hidden, each measured once: every fault found, with where. The
 * screenshots are taken with the sidebar shown.
 */
async function sweep(phase) {
  const faults = [];
  for (const sidebar of ["shown", "hidden"]) {
    await showSidebar(sidebar === "shown");
    for (const width of widths) {
      await sizePage(app, { width, height });
      for (const fault of await titleBarFaults()) faults.push(`${width} px, sidebar ${sidebar}: ${fault}`);
      if (sidebar === "shown" && shotWidths.has(width)) await app.screenshot(`titlebar-${phase}-${width}`);
    }
  }
  await showSidebar(true);
  return faults;
}

// The page's side: the update's button and whether the glyphs of its words are drawn inside it.
const updateWords = `
  const update = document.querySelector(".vn-window-acessorio .vn-botao-atualizar");
  const range = document.createRange();
  range.selectNodeContents(update);
  const words = range.getBoundingClientRect();
  const box = update.getBoundingClientRect();
  const drawn = words.width > 20 && words.height > 5 && words.left >= box.left && words.right <= box.right;`;

/** The update's words as the window's minimum draws them: the text, whether its glyphs are drawn, its faults. */
const updateAtMinimum = async () => {
  await sizePage(app, { width: 720, height });
  return app.execute(`
    ${titleBarHelpers}
    ${updateWords}
    return {
      text: update.textContent,
      drawn,
      faults: [...clipFaults(update), ...overlaps(titleBarItems()), ...clickFaults([update])],
    };`);
};

/** The measures the chrome has taken, the update's words and whether they are drawn, and a page's caption. */
const roomNow = async () => {
  await settle(app);
  return app.execute(`
    ${titleBarHelpers}
    ${updateWords}
    const caption = document.querySelector(".vn-window-toolbar-slot .vn-toolbar-caption");
    return {
      room: document.querySelector(".vn-window-chrome").dataset.room ?? "",
      update: update.textContent,
      drawn,
      ...(caption ? { caption: shown(caption) } : {}),
    };`);
};

before(async () => {
  ({ standin, app, close } = await startLayoutSession({
    prefix: "vv-titlebar-",
    seed: seedConversations,
    bytes: newProgram,
    fromCopy: true,
  }));
  // The quiet check a few seconds after start offers the update; its notice closes with "Agora não".
  await app.waitForElement(".vn-window-acessorio .vn-botao-atualizar", { timeoutMs: 30_000 });
  await app.click(await app.waitForElement(".vn-atualizacao .vn-atualizacao-secundaria"));
  await openConversation(longId, longTitle);
});

after(() => close?.());

describe("the title bar with an update on offer", { timeout: 240_000 }, () => {
  step("where there is room no measure is taken: at 1400 px, and on the library at 850 px", async () => {
    await sizePage(app, { width: 1400, height });
    const seen = {};
    for (const sidebar of ["shown", "hidden"]) {
      await showSidebar(sidebar === "shown");
      seen[`the chat, sidebar ${sidebar}`] = await roomNow();
    }
    await showSidebar(true);
    await navigateInApp(app, "/library");
    await app.waitForElement(".vn-window-toolbar-slot .vn-page-toolbar", { timeoutMs: 20_000 });
    seen["the library"] = await roomNow();
    // The window's width alone takes nothing: at 850 px, with room for it, the library keeps its caption.
    await sizePage(app, { width: 850, height });
    seen["the library at 850 px"] = await roomNow();
    await sizePage(app, { width: 1400, height });
    await openProject(app);
    seen["the code screen"] = await roomNow();
    await openConversation(longId, longTitle);
    const wide = { room: "", update: "Atualizar", drawn: true };
    assert.deepEqual(seen, {
      "the chat, sidebar shown": wide,
      "the chat, sidebar hidden": wide,
      "the library": { ...wide, caption: true },
      "the library at 850 px": { ...wide, caption: true },
      "the code screen": wide,
    });
  });

  step("every width from 720 px up keeps the items apart, whole and taking their clicks", async () => {
    assert.equal(await updateText(), "Atualizar");
    assert.deepEqual(await sweep("oferta"), []);
  });

  step("at 720 px a long group name, a rename in progress and a temporary chip leave the header apart", async () => {
    await sizePage(app, { width: 720, height });
    const faults = [];
    const look = async (what) => {
      await settle(app);
      await app.screenshot(`titlebar-720-${what}`);
      for (const fault of await titleBarFaults()) faults.push(`${what}: ${fault}`);
    };

    await openConversation(groupedId, "Roteiro para o Alentejo");
    await app.waitForElement(".vn-header-left .vn-group-chip");
    await look("group");
    await app.click(await app.find(".vn-header-title-btn"));
    const field = await app.waitForElement(".vn-header-rename");
    await look("group-rename");
    await typeInto(app, field, escapeKey);
    await app.waitForElement(".vn-header-title-btn");

    await app.click(await app.find(".vn-sidebar .vn-nav-item[title^='Conversa temporária']"));
    await typeInto(app, await app.waitForElement(".vn-welcome .vn-composer-input"), `Uma pergunta rápida${enterKey}`);
    await app.waitForElement(".vn-header-left .vn-temp-chip", { timeoutMs: 20_000 });
    await app.waitForElement(".vn-header-right .vn-export", { timeoutMs: 20_000 });
    await look("temporary");
    assert.deepEqual(faults, []);

    // Out of the temporary conversation for what follows.
    await app.click(await app.find(".vn-sidebar .vn-new-conversation"));
    await openConversation(longId, longTitle);
  });
});

describe("the title bar while the update downloads slowly", { timeout: 240_000 }, () => {
  step("without its size known, every width keeps the items apart, whole and taking their clicks", async () => {
    await holdDownloads(0.4, { announceLength: false });
    await app.click(await app.find(".vn-window-acessorio .vn-botao-atualizar"));
    await waitForUpdateText((text) => text === "A descarregar…", "the download without its size");
    assert.deepEqual(await sweep("descarga"), []);
    assert.deepEqual(await updateAtMinimum(), { text: "A descarregar…", drawn: true, faults: [] });
  });

  step("with its size known, the status shows its percentage at 720 px and apart at every width", async () => {
    // The first download breaks off; the settings' own check starts the next.
    await holdDownloads(null, { cut: true });
    await waitForUpdateText((text) => text === null, "the broken download's status gone");
    await holdDownloads(0.4);
    // Wide enough for the settings to show the section beside their list.
    await sizePage(app, { width: 1100, height });
    await navigateInApp(app, "/settings#app");
    await app.click(await app.waitForElement("dialog[open] .vn-atualizacoes .vn-settings-secondary"));
    const percent = await waitForUpdateText((text) => /^\d+ %$/.test(text ?? "") && text, "the download's percentage");
    await typeInto(app, await app.find("dialog[open] .vn-preferences-search input"), escapeKey);
    await openConversation(longId, longTitle);
    assert.ok(Number.parseInt(percent, 10) < 100, percent);
    const atMinimum = await updateAtMinimum();
    assert.match(atMinimum.text, /^\d+ %$/);
    assert.deepEqual({ drawn: atMinimum.drawn, faults: atMinimum.faults }, { drawn: true, faults: [] });
    assert.deepEqual(await sweep("percentagem"), []);
  });
});

describe("the title bar with the update installed", { timeout: 240_000 }, () => {
  step("every width keeps the items apart, and at 720 px the button reads its words", async () => {
    await holdDownloads(null);
    await waitForUpdateText((text) => text === "Reiniciar para atualizar", "the restart offered");
    assert.deepEqual(await updateAtMinimum(), { text: "Reiniciar para atualizar", drawn: true, faults: [] });
    assert.deepEqual(await sweep("pronta"), []);
  });

  step("a rename begun in a wider window stays apart from the rest when the window narrows to 720 px", async () => {
    await sizePage(app, { width: 900, height });
    await app.click(await app.waitForElement(".vn-header-title-btn"));
    const field = await app.waitForElement(".vn-header-rename");
    await sizePage(app, { width: 720, height });
    await settle(app);
    await app.screenshot("titlebar-pronta-720-rename");
    const faults = await titleBarFaults();
    const fieldWidth = await app.execute(
      "return document.querySelector('.vn-header-rename').getBoundingClientRect().width;",
    );
    await typeInto(app, field, escapeKey);
    await app.waitForElement(".vn-header-title-btn");
    assert.deepEqual(faults, []);
    // Room for a few words of the new title.
    assert.ok(fieldWidth >= 80, `the field is ${fieldWidth} px wide`);
  });
});
