// The real program at the window's minimum 720 × 480 and at 1100 × 760, in the light and dark themes, against the
// stand-in with a dozen conversations and an update offered: every control a user needs is drawn whole and nothing
// is drawn over another. Everything is read from rectangles and computed styles, never from pictures; the
// screenshots taken on the way are for a person to look at.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { addConversation } from "../../../standin/lib/store.mjs";
import { typeInto } from "../chat/chatThread.mjs";
import { codeScreen, shown } from "../code/lib/codeScreen.mjs";
import { navigateInApp } from "../lib/appNavigation.mjs";
import { waitFor } from "../lib/webdriver.mjs";
import { openProject, startLayoutSession } from "./layoutSession.mjs";
import { clipFaultsOf, geometryHelpers, titleBarHelpers } from "./pageGeometry.mjs";
import { settle, sizePage } from "./windowSize.mjs";

const sizes = [
  { width: 720, height: 480 },
  { width: 1100, height: 760 },
];
const themes = ["light", "dark"];

const controlKey = "\uE009";
const escapeKey = "\uE00C";
const releaseKeys = "\uE000";

const longTitle = "Fim de semana em Lisboa com os amigos da faculdade";
const longLine = `const percurso = [${Array.from({ length: 40 }, (_, i) => `"paragem-${i + 1}"`).join(", ")}];`;

let standin;
let app;
let close;
let longId;

const { sendTask, openCodePage } = codeScreen(() => app);
const codeTask = "Mostra o percurso.";
const codeReply = `O percurso:\n\n\`\`\`js\n${longLine}\n\`\`\``;

/** Twelve conversations of today, the newest first, the newest with a long title and a reply holding long code. */
function seedConversations(store) {
  const at = Date.now();
  for (let i = 12; i >= 1; i--) {
    const title = i === 1 ? longTitle : `Conversa de teste ${i}`;
    const reply = i === 1 ? `Aqui está o percurso:\n\n\`\`\`js\n${longLine}\n\`\`\`` : "Feito.";
    const when = new Date(at - i * 60_000).toISOString();
    const { id } = addConversation(store, { title, exchanges: [["Ajuda-me.", reply]], at: when });
    if (i === 1) longId = id;
  }
}

/** Chooses the theme as the settings do: on the document, in local storage, and for the native window. */
async function chooseTheme(theme) {
  await app.execute(
    `localStorage.setItem("vadivari.desktop-theme", arguments[0]);
     document.documentElement.setAttribute("data-theme", arguments[0]);`,
    [theme],
  );
  await app.invoke("plugin:app|set_app_theme", { theme });
}

async function openLongConversation() {
  await navigateInApp(app, `/chat/${longId}`);
  await waitFor(
    () =>
      app.execute(
        `return document.querySelector(".vn-header-title")?.textContent === arguments[0] &&
           document.querySelector(".vn-codeblock-pre") !== null;`,
        [longTitle],
      ),
    { timeoutMs: 20_000, message: "the long conversation with its code" },
  );
}

/** The coding agent's session with the long line, through its row in the workspace's rail. */
async function openCodeSession() {
  await openCodePage();
  await app.execute(
    `const row = [...document.querySelectorAll("button.vn-nav-item")].find(
       (button) => button.offsetParent !== null && button.textContent.trim() === arguments[0]);
     row?.click();`,
    [codeTask],
  );
  await app.waitForElement(`${shown} .vn-codeblock-pre`, { timeoutMs: 20_000 });
}

async function openWelcome() {
  await navigateInApp(app, "/chat");
  await app.waitForElement(".vn-welcome .vn-composer-input", { timeoutMs: 20_000 });
}

/** Brings each of the first `count` conversation rows into view and answers why any of them is not drawn whole. */
const rowFaults = (count) =>
  app.execute(
    `${geometryHelpers}
     const rows = [...document.querySelectorAll(".vn-sidebar .vn-conversation-row")]
       .filter((row) => row.querySelector(".vn-group-row") === null)
       .slice(0, arguments[0]);
     const faults = rows.length < arguments[0] ? ["only " + rows.length + " rows"] : [];
     for (const row of rows) {
       row.scrollIntoView({ block: "nearest" });
       const title = row.textContent.trim();
       for (const fault of clipFaults(row)) faults.push(title + ": " + fault);
       const box = row.getBoundingClientRect();
       const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
       if (!row.contains(hit)) faults.push(title + ": covered by " + (hit ? describe(hit) : "nothing"));
     }
     return faults;`,
    [count],
  );

/**
 * The title bar's items as drawn (title, chips, mode switch, each action, the update button, the window buttons),
 * the pairs of them that overlap, and how many characters of the title show before its ellipsis.
 */
const headerLayout = () =>
  app.execute(`
    ${titleBarHelpers}
    const items = titleBarItems();
    const faults = items.flatMap((item) => clipFaults(item).map((fault) => describe(item) + ": " + fault));
    return {
      items: items.map(describe),
      overlaps: overlaps(items),
      faults,
      visible: visibleCharacters(document.querySelector(".vn-header-title")),
      update: document.querySelector(".vn-botao-atualizar") !== null,
    };`);

/**
 * Every section name of the settings list: whether it is cut sideways, how many lines it takes, and (for the
 * current one) why it is not drawn whole.
 */
const sectionNames = () =>
  app.execute(`
    ${geometryHelpers}
    return [...document.querySelectorAll(".vn-preferences-nav button")].map((button) => {
      const label = button.querySelector("span");
      const lineHeight = parseFloat(getComputedStyle(label).lineHeight);
      return {
        name: label.textContent,
        current: button.hasAttribute("aria-current"),
        cutSideways: label.scrollWidth > label.clientWidth + 0.5,
        lines: Math.round(label.getBoundingClientRect().height / lineHeight),
        faults: button.hasAttribute("aria-current") ? clipFaults(label) : [],
      };
    });`);

/** The horizontal scrollbar of a code block: its height, its thumb's colour and the block's background. */
const codeScrollbar = (selector) =>
  app.execute(
    `const pre = document.querySelector(arguments[0]);
    const style = getComputedStyle(pre);
    const borders = parseFloat(style.borderTopWidth) + parseFloat(style.borderBottomWidth);
    const thumb = getComputedStyle(pre, "::-webkit-scrollbar-thumb");
    return {
      overflows: pre.scrollWidth > pre.clientWidth,
      bar: pre.offsetHeight - pre.clientHeight - borders,
      thumb: thumb.backgroundColor,
      block: getComputedStyle(pre.closest(".vn-codeblock")).backgroundColor,
    };`,
    [selector],
  );

before(async () => {
  ({ standin, app, close } = await startLayoutSession({ prefix: "vv-layout-", seed: seedConversations }));
  // The quiet update check runs a few seconds after start; its notice closes with "Agora não".
  await app.waitForElement(".vn-window-acessorio .vn-botao-atualizar", { timeoutMs: 30_000 });
  await app.click(await app.waitForElement(".vn-atualizacao .vn-atualizacao-secundaria"));
  // A reply of the coding agent with the same long line: its code blocks sit outside the chat screen.
  await openProject(app);
  const scripted = await fetch(`${standin.url}/__standin/code/turns`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify([{ text: codeReply }]),
  });
  assert.equal(scripted.status, 204);
  await sendTask(codeTask);
  await app.waitForElement(`${shown} .vn-codeblock-pre`, { timeoutMs: 30_000 });
});

after(() => close?.());

/** Puts `text` into the welcome view's message box at once, as a paste does. */
const setDraft = (text) =>
  app.execute(
    `const input = document.querySelector(".vn-welcome .vn-composer-input");
     if (!input) return;
     Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value").set.call(input, arguments[0]);
     input.dispatchEvent(new Event("input", { bubbles: true }));`,
    [text],
  );

/** A 1,500-character draft: the send button in the window; then "/": the box in the window, under the commands. */
async function typeLongDraftAndCommand(name) {
  const input = await app.find(".vn-welcome .vn-composer-input");
  await app.click(input);
  // Most of the draft is pasted, the rest typed, so the box grows as it does under the keys.
  await setDraft("palavra ".repeat(187));
  await typeInto(app, input, "fim.");
  await waitFor(() => app.execute(`return document.querySelector(".vn-composer-input").value.length === 1500;`), {
    message: "the 1,500-character draft",
  });
  await settle(app);
  await app.screenshot(`layout-${name}-long-draft`);
  assert.deepEqual(await clipFaultsOf(app, ".vn-welcome .vn-composer-send"), [], "the send button");

  await setDraft("");
  await typeInto(app, input, "/");
  await app.waitForElement(".vn-welcome .vn-slash-menu");
  await settle(app);
  await app.screenshot(`layout-${name}-commands`);
  assert.deepEqual(await clipFaultsOf(app, ".vn-welcome .vn-composer"), [], "the box under the commands");
  const above = await app.execute(
    `return document.querySelector(".vn-slash-menu").getBoundingClientRect().bottom <=
       document.querySelector(".vn-welcome .vn-composer").getBoundingClientRect().top;`,
  );
  assert.ok(above, "the commands list sits above the box");
}

/** Chooses every section in turn and answers what of the list's names is not shown whole. */
async function chooseEverySection(name) {
  await typeInto(app, await app.find(".vn-welcome .vn-composer-input"), `${controlKey},${releaseKeys}`);
  await app.waitForElement("dialog.vn-preferences-dialog[open] .vn-preferences-nav button");
  await settle(app);
  const before = await sectionNames();
  const faults = before.filter((entry) => entry.cutSideways).map((entry) => `${entry.name}: cut sideways`);
  for (let i = 0; i < before.length; i++) {
    // Scrolled to as a person would before pressing it (the driver's own click does not reach into the modal).
    await app.execute(
      `const button = document.querySelectorAll(".vn-preferences-nav button")[arguments[0]];
       button.scrollIntoView({ block: "nearest" });
       button.click();`,
      [i],
    );
    // Narrow windows show the chosen section alone; its back button leads to the list again.
    await app.execute(
      `const layout = document.querySelector(".vn-preferences-layout");
       if (layout.getAttribute("data-mobile-detail") === "true") layout.querySelector(".vn-preferences-back").click();`,
    );
    await app.waitForElement('.vn-preferences-layout[data-mobile-detail="false"] .vn-preferences-nav button');
    await settle(app);
    const chosen = (await sectionNames())[i];
    if (!chosen.current) faults.push(`${chosen.name}: not marked current`);
    if (chosen.cutSideways) faults.push(`${chosen.name}: cut sideways when current`);
    if (chosen.lines !== before[i].lines) {
      faults.push(`${chosen.name}: ${before[i].lines} line(s), ${chosen.lines} when current`);
    }
    for (const fault of chosen.faults) faults.push(`${chosen.name}: ${fault}`);
    if (chosen.name === "Ajuda e informação") await app.screenshot(`layout-${name}-settings-help`);
  }
  return faults;
}

async function closeSettings() {
  const open = () => app.execute(`return document.querySelector("dialog.vn-preferences-dialog[open]") !== null;`);
  if (!(await open())) return;
  await typeInto(app, await app.find(".vn-preferences-search input"), escapeKey);
  await waitFor(async () => !(await open()), { message: "the settings dialog closed" });
}

for (const size of sizes) {
  for (const theme of themes) {
    const name = `${size.width}x${size.height}-${theme}`;

    describe(`the window at ${size.width} × ${size.height}, ${theme} theme`, { timeout: 180_000 }, () => {
      before(async () => {
        await sizePage(app, size);
        await chooseTheme(theme);
      });

      /** Runs `body`; on failure leaves a screenshot named after the case. */
      const check = (title, shot, body) =>
        it(title, async () => {
          try {
            await body();
          } catch (error) {
            await app.screenshot(`layout-${name}-${shot}-failed`).catch(() => undefined);
            throw error;
          }
        });

      check("at least three conversation rows can be brought into view, each drawn whole", "rows", async () => {
        await openWelcome();
        await settle(app);
        assert.deepEqual(await rowFaults(3), []);
        await app.screenshot(`layout-${name}-sidebar`);
      });

      check("no two items of the title bar overlap and the title keeps eight characters", "header", async () => {
        await openLongConversation();
        await settle(app);
        const header = await headerLayout();
        assert.ok(header.update, "an update is offered in the title bar");
        assert.deepEqual(header.overlaps, [], `items: ${header.items.join(", ")}`);
        assert.deepEqual(header.faults, []);
        assert.ok(header.visible >= 8, `the title shows ${header.visible} characters`);
        await app.screenshot(`layout-${name}-header`);
      });

      check("a long code line shows a visible horizontal scrollbar thumb", "code", async () => {
        const places = [
          ["the chat", openLongConversation, ".vn-thread .vn-codeblock-pre"],
          ["the coding agent", openCodeSession, `${shown} .vn-codeblock-pre`],
        ];
        const faults = [];
        for (const [place, open, selector] of places) {
          await open();
          await settle(app);
          // A screen just shown may keep its last frame a moment longer under Xvfb; the picture is for people.
          await new Promise((resolve) => setTimeout(resolve, 500));
          const bar = await codeScrollbar(selector);
          await app.screenshot(`layout-${name}-code-${place.replaceAll(" ", "-")}`);
          if (!bar.overflows) faults.push(`${place}: the line fits the block`);
          // The engine's overlay bar takes no room and paints no thumb of ours; a thumb of ours is painted.
          if (bar.bar < 6) faults.push(`${place}: the scrollbar is ${bar.bar} px high`);
          if (/^rgba\(0, 0, 0, 0\)$|^transparent$/.test(bar.thumb) || bar.thumb === bar.block) {
            faults.push(`${place}: the thumb ${bar.thumb} on ${bar.block}`);
          }
        }
        assert.deepEqual(faults, []);
      });

      check("the message box and its send button stay in the window while typing", "composer", async () => {
        await openWelcome();
        try {
          await typeLongDraftAndCommand(name);
        } finally {
          await setDraft("");
        }
      });

      check("every section name of the settings shows whole, current or not", "settings", async () => {
        await openWelcome();
        try {
          assert.deepEqual(await chooseEverySection(name), []);
        } finally {
          await closeSettings();
        }
      });
    });
  }
}
