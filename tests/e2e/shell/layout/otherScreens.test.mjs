// The screens around the chat header in the real program, against the stand-in, at every width the window allows
// and at the heights 480 and 760, with the update installed and its widest button, "Reiniciar para atualizar", in
// the title bar: the welcome view with the sidebar shown and hidden, work mode, the code screen on a project, the
// library, the profile page, and in both themes a conversation and every section of the settings. No control is
// drawn under another or cut, and neither the page nor one of its panes scrolls sideways. Each width is one resize
// and one script that measures the whole screen (for the settings, every section in turn).

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { addConversation } from "../../../standin/lib/store.mjs";
import { typeInto } from "../chat/chatThread.mjs";
import { codeScreen } from "../code/lib/codeScreen.mjs";
import { navigateInApp } from "../lib/appNavigation.mjs";
import { waitFor } from "../lib/webdriver.mjs";
import { openProject, startLayoutSession } from "./layoutSession.mjs";
import { pageHelpers } from "./pageGeometry.mjs";
import { settle, sizePage } from "./windowSize.mjs";

const heights = [760, 480];
const widths = [...Array.from({ length: 35 }, (_, i) => 720 + 20 * i), 850, 851].sort((a, b) => a - b);
const escapeKey = "\uE00C";

const longTitle = "Fim de semana em Lisboa com os amigos da faculdade";
const longLine = `const percurso = [${Array.from({ length: 40 }, (_, i) => `"paragem-${i + 1}"`).join(", ")}];`;
const reply =
  `Aqui está o percurso:\n\n\`\`\`js\n${longLine}\n\`\`\`\n\n| Dia | Paragem | Distância |\n|:---|:---|---:|\n` +
  `| 1 | Belém | 6 km |\n| 2 | Alfama | 4 km |\n\nE a fórmula $e^{i\\pi} + 1 = 0$.`;

let app;
let close;
let longId;

const { openCodePage } = codeScreen(() => app);

function seedConversations(store) {
  const at = Date.now();
  for (let i = 10; i >= 1; i--) {
    const title = i === 1 ? longTitle : `Conversa de teste ${i}`;
    const exchanges =
      i === 1 ? Array.from({ length: 4 }, () => ["Ajuda-me com o percurso.", reply]) : [["Olá", "Feito."]];
    const { id } = addConversation(store, { title, exchanges, at: new Date(at - i * 60_000).toISOString() });
    if (i === 1) longId = id;
  }
}

/** Every fault of the screen as drawn now: its open modal dialog's, else the whole page's. */
const screenFaults = () =>
  app.execute(`
    ${pageHelpers}
    return pageFaults(document.querySelector("dialog[open]") ?? document);`);

/** Every fault of the settings' section list and of each section in turn, in one script. */
const settingsFaults = () =>
  app.executeAsync(`
    ${pageHelpers}
    const done = arguments[arguments.length - 1];
    const turn = () => new Promise((resolve) => setTimeout(resolve));
    // A click renders at once; a section that loads what it shows is measured once it has it.
    const loaded = async () => {
      for (let tries = 0; tries < 100 && dialog().textContent.includes("A carregar"); tries++) {
        await new Promise((resolve) => setTimeout(resolve, 10));
      }
    };
    const dialog = () => document.querySelector("dialog.vn-preferences-dialog[open]");
    (async () => {
      const faults = pageFaults(dialog()).map((fault) => "the list: " + fault);
      const count = dialog().querySelectorAll(".vn-preferences-nav button").length;
      for (let i = 0; i < count; i++) {
        const button = dialog().querySelectorAll(".vn-preferences-nav button")[i];
        const name = button.textContent.trim();
        button.scrollIntoView({ block: "nearest" });
        button.click();
        await loaded();
        for (const fault of pageFaults(dialog())) faults.push(name + ": " + fault);
        // Narrow windows show the chosen section alone; its back button leads to the list again.
        const layout = dialog().querySelector(".vn-preferences-layout");
        if (layout.getAttribute("data-mobile-detail") === "true") {
          layout.querySelector(".vn-preferences-back").click();
          await turn();
        }
      }
      return faults;
    })().then(done, (error) => done(["the script: " + error.message]));`);

const settingsOpen = () => app.execute(`return document.querySelector("dialog.vn-preferences-dialog[open]") !== null;`);

async function openSettings(section) {
  await navigateInApp(app, `/settings#${section}`);
  await app.waitForElement("dialog.vn-preferences-dialog[open] .vn-preferences-nav button");
}

async function closeSettings() {
  if (!(await settingsOpen())) return;
  await typeInto(app, await app.find("dialog[open] .vn-preferences-search input"), escapeKey);
  await waitFor(async () => !(await settingsOpen()), { message: "the settings closed" });
}

/** Chooses the theme as a person does, in the settings' appearance section, unless it is the one shown. */
async function chooseTheme(label) {
  const theme = { Claro: "light", Escuro: "dark" }[label];
  const current = () => app.execute(`return document.documentElement.getAttribute("data-theme");`);
  if ((await current()) === theme) return;
  await openSettings("appearance");
  await app.click(await app.find(`dialog[open] .vn-theme-control button[aria-label="${label}"]`));
  await waitFor(async () => (await current()) === theme, { message: `the ${label} theme` });
  await closeSettings();
}

async function setSidebar(shown) {
  const collapsed = () =>
    app.execute(`return document.querySelector(".vn-sidebar-toolbar")?.classList.contains("is-collapsed");`);
  if ((await collapsed()) === !shown) return;
  await app.click(await app.find(".vn-sidebar-toolbar .vn-rail-collapse"));
  await waitFor(async () => (await collapsed()) === !shown, { message: `the sidebar ${shown ? "shown" : "hidden"}` });
}

async function openPath(path, selector) {
  await navigateInApp(app, path);
  await app.waitForElement(selector, { timeoutMs: 20_000 });
}

const openWelcome = () => openPath("/chat", ".vn-welcome .vn-composer-input");

async function openConversation() {
  await openPath(`/chat/${longId}`, ".vn-thread .vn-codeblock-pre");
}

/** The screens, each with how to reach it, its theme, and how to measure it. */
const screens = [
  { name: "the welcome view, sidebar shown", open: openWelcome },
  {
    name: "the welcome view, sidebar hidden",
    open: async () => {
      await openWelcome();
      await setSidebar(false);
    },
    leave: () => setSidebar(true),
  },
  { name: "work mode", open: () => openPath("/work", '.vn-header-centro button[aria-pressed="true"]') },
  {
    name: "the code screen",
    open: async () => {
      await openCodePage();
      await app.waitForElement(".vn-window-toolbar-slot .vn-code-topbar");
    },
  },
  { name: "the library", open: () => openPath("/library", ".vn-app-frame .vn-page-hero") },
  { name: "the profile page", open: () => openPath("/profile", ".vn-app-frame .vn-page-hero") },
  ...["Claro", "Escuro"].flatMap((theme) => [
    { name: `a conversation, theme ${theme}`, theme, open: openConversation },
    {
      name: `the settings, theme ${theme}`,
      theme,
      open: () => openSettings("general"),
      measure: settingsFaults,
      leave: closeSettings,
    },
  ]),
];

before(async () => {
  ({ app, close } = await startLayoutSession({ prefix: "vv-screens-", seed: seedConversations, fromCopy: true }));
  // The update is installed from the title bar; its notice closes with "Mais tarde".
  await app.click(await app.waitForElement(".vn-window-acessorio .vn-botao-atualizar", { timeoutMs: 30_000 }));
  await waitFor(
    () =>
      app.execute(
        `return document.querySelector(".vn-window-acessorio .vn-botao-atualizar")?.textContent === "Reiniciar para atualizar";`,
      ),
    { timeoutMs: 30_000, message: "the update installed" },
  );
  await app.click(await app.waitForElement(".vn-atualizacao .vn-atualizacao-secundaria"));
  // The code screen on a project.
  await openProject(app);
  await chooseTheme("Claro");
});

after(() => close?.());

for (const height of heights) {
  describe(`the screens ${height} px high`, { timeout: 240_000 }, () => {
    for (const screen of screens) {
      it(`${screen.name}: at every width no control covered or cut, nothing scrolls sideways`, async () => {
        await sizePage(app, { width: 1100, height });
        await chooseTheme(screen.theme ?? "Claro");
        await screen.open();
        await settle(app);
        const faults = [];
        try {
          for (const width of widths) {
            await sizePage(app, { width, height });
            for (const fault of await (screen.measure ?? screenFaults)()) faults.push(`${width} px: ${fault}`);
          }
          if (faults.length > 0) await app.screenshot(`screens-${height}-${screen.name}-failed`);
        } finally {
          await screen.leave?.();
        }
        assert.deepEqual(faults, [], faults.join("\n"));
      });
    }
  });
}
