// The real program against the stand-in: the theme is changed in the settings as a user does (account menu,
// "Definições", "Aparência", a click on the theme, the dialog closed), light to dark and back, at the window's
// minimum 720 × 480 and at 1100 × 760. After each change the code block that was on screen, one in a conversation
// opened then from the sidebar, the same reply in the canvas and a task's result each show their scrollbar thumb
// on the X screen's picture, under the block's last line, and each block is as tall as what it holds.

import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { createScriptedTask } from "../../../standin/lib/scriptedTask.mjs";
import { addConversation } from "../../../standin/lib/store.mjs";
import { addEvent } from "../../../standin/lib/tasks.mjs";
import { artefactDir } from "../lib/paths.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { captureScreen, longestRun, readRegion } from "../lib/screenPicture.mjs";
import { signIn } from "../lib/session.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { elementKey, launchApp, waitFor } from "../lib/webdriver.mjs";
import { mainWindowOf, pageOrigin } from "../lib/x11.mjs";
import { pressSection } from "../settings/settingsDialog.mjs";
import { sizePage } from "./windowSize.mjs";

const sizes = [
  { width: 720, height: 480 },
  { width: 1100, height: 760 },
];
const changes = [
  { label: "Escuro", theme: "dark" },
  { label: "Claro", theme: "light" },
];

const longLine = `const percurso = [${Array.from({ length: 14 }, (_, i) => `"paragem-${i + 1}"`).join(", ")}];`;
const reply = `O percurso:\n\n\`\`\`js\n${longLine}\n\`\`\`\n\nBoa viagem.`;
const firstTitle = "Percurso de abertura";
const taskTitle = "Planear o percurso";
/** One conversation per size and change, each opened for the first time after that change. */
const titleOf = (size, change) => `Percurso ${size.width} ${change.theme}`;

let home;
let standin;
let app;
let windowId;

/** A finished task of the stand-in whose result holds the long line, followed in a conversation of its own. */
function seedTask(store) {
  const task = createScriptedTask(store, { titulo: taskTitle });
  task.question = null;
  task.result = reply;
  task.status = "done";
  store.sessions.get(task.sessionId).estado = "done";
  addEvent(store, task, { tipo: "mensagem", autor: "agente", final: true, texto: reply, tarefa: task.id });
  addEvent(store, task, { tipo: "estado", estado: "done", tarefa: task.id });
}

/**
 * Clicks the first element matching `selector` that is shown and, when given, whose text is `text`. Just after
 * sign-in the sidebar may render its rows anew between the find and the click: the element is then found again.
 */
async function clickShown(selector, text) {
  for (let attempt = 1; ; attempt += 1) {
    const found = await waitFor(
      () =>
        app.execute(
          `return [...document.querySelectorAll(arguments[0])].find((node) =>
             node.getClientRects().length > 0 && (arguments[1] === null || node.textContent.trim() === arguments[1])) ?? null;`,
          [selector, text ?? null],
        ),
      { timeoutMs: 20_000, message: `a shown ${selector}${text ? ` reading "${text}"` : ""}` },
    );
    try {
      await app.click(found[elementKey]);
      return;
    } catch (error) {
      if (attempt >= 3 || !/stale element/.test(String(error?.message))) throw error;
    }
  }
}

/** Account menu, "Definições", "Aparência", the theme's button, then the dialog's close button. */
async function chooseThemeInSettings({ label, theme }) {
  await clickShown('button[aria-label^="Abrir menu da conta"]');
  await clickShown(".vn-usermenu button", "Definições");
  await app.waitForElement("dialog.vn-preferences-dialog[open] .vn-preferences-nav button");
  await pressSection(app, "Aparência");
  await clickShown(`[data-definicao="appearance.tema"] button[aria-label="${label}"]`);
  await waitFor(
    () => app.execute(`return document.documentElement.getAttribute("data-theme") === arguments[0];`, [theme]),
    {
      message: `the ${theme} theme`,
    },
  );
  // A narrow window shows the section alone; its back button leads to the list, which holds the close button.
  const alone = await app.execute(
    `return document.querySelector("dialog.vn-preferences-dialog .vn-preferences-back")?.getClientRects().length > 0;`,
  );
  if (alone) await clickShown("dialog.vn-preferences-dialog .vn-preferences-back");
  await clickShown('dialog.vn-preferences-dialog button[aria-label="Fechar definições"]');
  await waitFor(() => app.execute(`return document.querySelector("dialog.vn-preferences-dialog[open]") === null;`), {
    message: "the settings closed",
  });
}

/** Opens a conversation by its row in the sidebar and waits for its code block. */
async function openFromSidebar(title, selector) {
  await clickShown(".vn-sidebar .vn-conversation", title);
  await waitFor(
    () =>
      app.execute(
        `return document.querySelector(".vn-header-title")?.textContent === arguments[0] &&
           document.querySelector(arguments[1]) !== null;`,
        [title, selector],
      ),
    { timeoutMs: 20_000, message: `"${title}" with its code` },
  );
}

/** [r, g, b, alpha] of a computed colour: rgb(), rgba() or color(srgb …). */
function rgba(text) {
  const srgb = /^color\(srgb ([\d.]+) ([\d.]+) ([\d.]+)(?: \/ ([\d.]+))?\)$/.exec(text);
  if (srgb) return [...srgb.slice(1, 4).map((value) => Number(value) * 255), Number(srgb[4] ?? 1)];
  const rgb = /^rgba?\((\d+), (\d+), (\d+)(?:, ([\d.]+))?\)$/.exec(text);
  if (rgb) return [...rgb.slice(1, 4).map(Number), Number(rgb[4] ?? 1)];
  throw new Error(`a colour the test does not read: ${text}`);
}

/**
 * The shown code block of `selector`, brought to the middle of its scroller: where its horizontal bar lies in the
 * page, the colours its thumb must be drawn in, and how much shorter the block is than its header and code.
 */
const blockOnScreen = (selector) =>
  app.execute(
    `const pre = [...document.querySelectorAll(arguments[0])].find((node) => node.getClientRects().length > 0);
     if (!pre) return null;
     pre.scrollIntoView({ block: "center" });
     const block = pre.closest(".vn-codeblock");
     const style = getComputedStyle(block);
     const borders = parseFloat(style.borderTopWidth) + parseFloat(style.borderBottomWidth);
     const rect = pre.getBoundingClientRect();
     return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve({
       left: rect.left, bottom: rect.bottom, width: rect.width,
       bar: pre.offsetHeight - pre.clientHeight,
       thumbWidth: pre.clientWidth * pre.clientWidth / pre.scrollWidth,
       thumb: getComputedStyle(pre, "::-webkit-scrollbar-thumb").backgroundColor,
       background: style.backgroundColor,
       short: block.querySelector(".vn-codeblock-head").offsetHeight + pre.offsetHeight + borders - block.offsetHeight,
     }))));`,
    [selector],
  );

/**
 * Why the shown code block of `selector` is not drawn with its thumb (empty when it is). The screen's picture is
 * taken again for a few seconds while the thumb is missing, since Xvfb may show the last frame a moment longer.
 */
async function thumbFaults(place, selector, shot) {
  const block = await blockOnScreen(selector);
  if (!block) return [`${place}: no code block shown`];
  if (block.bar < 6) return [`${place}: the block keeps ${block.bar} px for its bar`];
  const faults = block.short > 0.5 ? [`${place}: the block is ${block.short} px shorter than its header and code`] : [];
  const [r, g, b, alpha] = rgba(block.thumb);
  const under = rgba(block.background);
  const colour = [r, g, b].map((value, channel) => alpha * value + (1 - alpha) * under[channel]);
  // The thumb sits inside a 3 px transparent border all round.
  const wanted = Math.floor((block.thumbWidth - 6) / 2);
  const origin = await pageOrigin(windowId);
  const strip = {
    x: origin.x + Math.ceil(block.left),
    y: origin.y + Math.round(block.bottom) - block.bar,
    width: Math.floor(block.width) - 1,
    height: block.bar,
  };
  let drawn = 0;
  await waitFor(
    async () => {
      const file = await captureScreen(join(artefactDir(), `${shot}.png`));
      drawn = longestRun(await readRegion(file, strip), colour, 10);
      return drawn >= wanted;
    },
    { timeoutMs: 5_000, intervalMs: 500, message: "the thumb" },
  ).catch(() => faults.push(`${place}: ${drawn} px of thumb drawn under the last line, ${wanted} wanted`));
  return faults;
}

before(async () => {
  home = createSandbox("vv-code-scrollbar-");
  standin = await startServiceStandin();
  const at = Date.now();
  const titles = [firstTitle, ...sizes.flatMap((size) => changes.map((change) => titleOf(size, change)))];
  titles.forEach((title, i) => {
    const when = new Date(at - (i + 1) * 60_000).toISOString();
    addConversation(standin.store, { title, exchanges: [["Mostra o percurso.", reply]], at: when });
  });
  seedTask(standin.store);
  app = await launchApp({ sandbox: home });
  await signIn(app);
  windowId = await waitFor(() => mainWindowOf(app), { message: "the program's window in the manager's list" });
  // A block on screen before any change, so that the highlighter is loaded before the blocks under test mount.
  await openFromSidebar(firstTitle, ".vn-thread .vn-codeblock-pre");
});

after(async () => {
  await app?.close();
  await standin?.close();
  home?.remove();
});

for (const size of sizes) {
  describe(`code blocks after a theme change at ${size.width} × ${size.height}`, { timeout: 240_000 }, () => {
    before(() => sizePage(app, size));

    for (const change of changes) {
      it(`after "${change.label}" every code block shows its scrollbar thumb`, async () => {
        const shot = (place) => `code-scrollbar-${size.width}x${size.height}-${change.theme}-${place}`;
        await chooseThemeInSettings(change);
        const faults = await thumbFaults("the block on screen during the change", ".vn-codeblock-pre", shot("kept"));

        await openFromSidebar(titleOf(size, change), ".vn-thread .vn-codeblock-pre");
        faults.push(
          ...(await thumbFaults("a conversation opened after it", ".vn-thread .vn-codeblock-pre", shot("chat"))),
        );

        await clickShown('.vn-thread button[aria-label="Abrir no Canvas"]');
        await app.waitForElement(".vn-canvas .vn-codeblock-pre");
        faults.push(...(await thumbFaults("the canvas", ".vn-canvas .vn-codeblock-pre", shot("canvas"))));
        await clickShown('.vn-canvas button[aria-label="Fechar canvas"]');

        await openFromSidebar(taskTitle, ".vn-work-result .vn-codeblock-pre");
        faults.push(...(await thumbFaults("the task's result", ".vn-work-result .vn-codeblock-pre", shot("task"))));
        assert.deepEqual(faults, []);
      });
    }
  });
}
