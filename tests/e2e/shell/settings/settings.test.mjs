// The settings dialog in the real program, driven through WebDriver against the stand-in: Ctrl+"," opens it on
// "Perfil", a search for "conta" leaves the account sections under their heading, a change to the instructions
// reaches the service as a partial PATCH, the theme row repaints the window and switches the native theme,
// Escape closes it, and a "/settings#…" route opens it on the section it names.

import assert from "node:assert/strict";
import { after, before, describe } from "node:test";
import { STANDIN_TOKEN } from "../../../standin/server.mjs";
import { accountOf } from "../../../standin/routes/settings.mjs";
import { typeInto } from "../chat/chatThread.mjs";
import { navigateInApp } from "../lib/appNavigation.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { signIn } from "../lib/session.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { storySteps } from "../lib/steps.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";
import { pressSection } from "./settingsDialog.mjs";

const controlKey = "\uE009";
const escapeKey = "\uE00C";
const releaseKeys = "\uE000";
const instructions = "Responde em português de Portugal, com exemplos.";

let standin;
let home;
let app;
/** Set when a step fails: the steps after it build on it and are skipped. */

const step = storySteps("settings", { app: () => app, standin: () => standin, recent: 10 });

/** What the dialog shows: open or not, its title, and the entries of its section list. */
const dialogState = () =>
  app.execute(`
    const dialog = document.querySelector("dialog.vn-preferences-dialog");
    return dialog && {
      open: dialog.open,
      title: dialog.querySelector(".vn-preferences-header h2")?.textContent ?? null,
      list: [...dialog.querySelectorAll(".vn-preferences-nav > *")].map((entry) => entry.textContent),
      saved: dialog.querySelector(".vn-preferences-saved")?.textContent ?? null,
      savebar: dialog.querySelector(".vn-preferences-savebar") !== null,
    };`);

const waitForDialog = (accept, message) =>
  waitFor(
    async () => {
      const state = await dialogState();
      return state && accept(state) ? state : false;
    },
    { timeoutMs: 15_000, message },
  );

/** Presses the first element matching `selector` that can be pressed. */
async function clickVisible(selector) {
  for (const element of await app.findAll(selector)) {
    try {
      await app.click(element);
      return;
    } catch (error) {
      if (error.error !== "element not interactable") throw error;
    }
  }
  throw new Error(`nothing to press matches ${selector}`);
}

/** The page's colours and the native theme, as the window shows them. */
async function look() {
  const page = await app.execute(`
    const style = (selector) => getComputedStyle(document.querySelector(selector));
    return {
      theme: document.documentElement.getAttribute("data-theme"),
      chrome: style(".vn-window-chrome").backgroundColor,
      dialog: style("dialog.vn-preferences-dialog").backgroundColor,
    };`);
  const native = await app.invoke("plugin:window|theme", {});
  return { ...page, native: native.ok ? native.value : native.error };
}

before(async () => {
  standin = await startServiceStandin();
  home = createSandbox("vv-shell-settings-");
});

after(async () => {
  await app?.invoke("token_clear").catch(() => undefined);
  await app?.close();
  home?.remove();
  await standin?.close();
});

describe("the settings dialog in the real program", { timeout: 240_000 }, () => {
  step("signs in through the shell's token store", async () => {
    app = await launchApp({ sandbox: home });
    await signIn(app);
  });

  step('Ctrl+"," opens the dialog on "Perfil" and loads the account once', async () => {
    const from = standin.log.length;
    const composer = await app.find(".vn-composer-input");
    await app.click(composer);
    await typeInto(app, composer, `${controlKey},${releaseKeys}`);
    const state = await waitForDialog((s) => s.open, "the open dialog");
    assert.equal(state.title, "Perfil");
    await waitFor(() => app.execute(`return document.querySelector('[data-definicao="general.sobre-ti"]') !== null;`), {
      message: "the loaded profile",
    });
    const loads = standin.log.slice(from).filter((entry) => entry.method === "GET");
    for (const path of ["/api/settings", "/api/usage?period=month", "/api/account/connections", "/api/models"]) {
      const sent = loads.filter((entry) => entry.path === path);
      assert.equal(sent.length, 1, path);
      assert.equal(sent[0].headers.authorization, `Bearer ${STANDIN_TOKEN}`);
    }
    await app.screenshot("settings-profile");
  });

  step('a search for "conta" leaves the account sections under their heading', async () => {
    const search = await app.find(".vn-preferences-search input");
    await typeInto(app, search, "conta");
    const state = await waitForDialog((s) => s.list[0] === "A tua conta", "the filtered list");
    assert.deepEqual(state.list, ["A tua conta", "Conta", "Segurança", "Utilização", "Os teus dados"]);
    assert.equal(state.title, "Perfil", "the search only filters the list");
    await app.screenshot("settings-search-conta");
    // Backspaces, as a person clears it: the input events reach the page.
    await typeInto(app, search, "\uE003".repeat("conta".length));
    await waitForDialog((s) => s.list.length === 16, "the whole list again");
  });

  step("a change to the instructions is saved as a partial PATCH", async () => {
    await pressSection(app, "Personalização");
    await waitForDialog((s) => s.title === "Personalização", "the personalization section");
    const field = await app.find('[data-definicao="personalization.instrucoes"] textarea');
    await app.click(field);
    await typeInto(app, field, instructions);
    await waitForDialog((s) => s.savebar, "the save bar");
    const from = standin.log.length;
    await app.click(await app.find(".vn-preferences-savebar .vn-settings-save"));
    const state = await waitForDialog((s) => s.saved !== null, "the saved status line");
    assert.equal(state.saved, "Alterações guardadas na tua conta.");
    assert.equal(state.savebar, false);
    const patches = standin.log
      .slice(from)
      .filter((entry) => entry.method === "PATCH" && entry.path === "/api/settings");
    assert.equal(patches.length, 1);
    assert.deepEqual(JSON.parse(patches[0].body), { aboutUser: "", customInstructions: instructions });
    assert.equal(patches[0].headers["content-type"], "application/json");
    assert.equal(accountOf(standin.store).settings.customInstructions, instructions);
  });

  step("the theme row repaints the window and switches the native theme", async () => {
    await pressSection(app, "Aparência");
    await waitForDialog((s) => s.title === "Aparência", "the appearance section");
    const chooseTheme = async (label) =>
      app.click(await app.find(`[data-definicao="appearance.tema"] button[aria-label="${label}"]`));

    await chooseTheme("Claro");
    const light = await waitFor(
      async () => {
        const now = await look();
        return now.theme === "light" && now.native === "light" && now;
      },
      { message: "the light theme" },
    );
    await chooseTheme("Escuro");
    const dark = await waitFor(
      async () => {
        const now = await look();
        return now.theme === "dark" && now.native === "dark" && now;
      },
      { message: "the dark theme" },
    );
    assert.notEqual(dark.chrome, light.chrome, "the title bar changes colour");
    assert.notEqual(dark.dialog, light.dialog, "the dialog changes colour");
    await app.screenshot("settings-dark");
    await chooseTheme("Claro");
    await waitFor(async () => (await look()).native === "light", { message: "the light theme again" });
  });

  step("Escape closes the dialog", async () => {
    await typeInto(app, await app.find(".vn-preferences-search input"), escapeKey);
    await waitForDialog((s) => !s.open, "the closed dialog");
  });

  step('a "/settings#…" route opens the dialog on the section it names', async () => {
    // The library page's account menu leads there through the route "/settings#account".
    const library = await app.find('button.vn-nav-item[title="Biblioteca"]');
    await app.click(library);
    await app.waitForElement(".vn-app-frame", { timeoutMs: 15_000 });
    // The hidden coding screen keeps a menu of its own; the page's is the one that can be pressed.
    await clickVisible('button[aria-haspopup="menu"][aria-label^="Abrir menu da conta"]');
    await clickVisible(".vn-usermenu-header");
    const state = await waitForDialog((s) => s.open, "the dialog opened by the route");
    assert.equal(state.title, "Conta");
    await app.screenshot("settings-route-account");
  });

  step('"/settings#ligacoes" opens the dialog on "Ligações"', async () => {
    await typeInto(app, await app.find(".vn-preferences-search input"), escapeKey);
    await waitForDialog((s) => !s.open, "the closed dialog");
    assert.equal(await navigateInApp(app, "/settings#ligacoes"), true);
    const state = await waitForDialog((s) => s.open, "the dialog opened on the connectors");
    assert.equal(state.title, "Ligações");
  });
});
