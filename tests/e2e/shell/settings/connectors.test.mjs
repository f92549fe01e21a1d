// The connector gallery and the VornWork preferences in the real program, driven through WebDriver against the
// stand-in: "Ligações" lists the catalogue, a service is connected through the key dialog (a wrong key first) and
// shows among the connected ones, its tools panel opens and closes with Escape while the dialog stays, it is
// removed; then the VornWork section's approval mode is changed with one one-key PATCH.

import assert from "node:assert/strict";
import { after, before, describe } from "node:test";
import { STANDIN_CONNECTOR_KEY, connectorsOf } from "../../../standin/routes/connectors.mjs";
import { clearField, typeInto } from "../chat/chatThread.mjs";
import { navigateInApp } from "../lib/appNavigation.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { signIn } from "../lib/session.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { storySteps } from "../lib/steps.mjs";
import { elementKey, launchApp, waitFor } from "../lib/webdriver.mjs";
import { pressSection } from "./settingsDialog.mjs";

const escapeKey = "\uE00C";

let standin;
let home;
let app;
/** Set when a step fails: the steps after it build on it and are skipped. */

const step = storySteps("connectors", { app: () => app, standin: () => standin, recent: 10 });

/** What the dialog and the gallery show. */
const state = () =>
  app.execute(`
    const dialog = document.querySelector("dialog.vn-preferences-dialog");
    if (!dialog) return null;
    const modal = dialog.querySelector(".vn-lig-modal");
    return {
      open: dialog.open,
      title: dialog.querySelector(".vn-preferences-header h2")?.textContent ?? null,
      connected: [...dialog.querySelectorAll(".vn-lig-ligado .vn-lig-nome")].map((name) => name.textContent),
      cards: dialog.querySelectorAll(".vn-lig-cartao").length,
      size: dialog.querySelector(".vn-lig-explorar .vn-lig-conta")?.textContent ?? null,
      modal: modal && {
        title: modal.querySelector(".vn-modal-title")?.textContent ?? "",
        hint: modal.querySelector(".vn-lig-dica")?.textContent ?? null,
        insideDialog: modal.closest("dialog") === dialog,
      },
      tools: [...dialog.querySelectorAll(".vn-lig-tools .vn-lig-tool")].map((tool) => tool.textContent),
      toolsOpen: dialog.querySelector(".vn-lig-tools") !== null,
      mode: dialog.querySelector('input[name="vn-work-modo"]:checked')?.value ?? null,
    };`);

const waitForState = (accept, message) =>
  waitFor(
    async () => {
      const now = await state();
      return now && accept(now) ? now : false;
    },
    { timeoutMs: 15_000, message },
  );

/** The element reference of a connected row's control, found by the row's title. */
const rowControl = async (title, selector) =>
  (
    await app.execute(
      `const row = [...document.querySelectorAll(".vn-lig-ligado")]
       .find((entry) => entry.querySelector(".vn-lig-nome")?.textContent === arguments[0]);
     return row?.querySelector(arguments[1]) ?? null;`,
      [title, selector],
    )
  )?.[elementKey];

const requests = (from, method, path) =>
  standin.log.slice(from).filter((entry) => entry.method === method && entry.path === path);

before(async () => {
  standin = await startServiceStandin();
  home = createSandbox("vv-shell-connectors-");
});

after(async () => {
  await app?.invoke("token_clear").catch(() => undefined);
  await app?.close();
  home?.remove();
  await standin?.close();
});

describe("the connector gallery in the real program", { timeout: 240_000 }, () => {
  step("signs in through the shell's token store", async () => {
    app = await launchApp({ sandbox: home });
    await signIn(app);
  });

  step('"Ligações" lists the catalogue and the connected services', async () => {
    assert.equal(await navigateInApp(app, "/settings#ligacoes"), true);
    const shown = await waitForState((s) => s.open && s.cards > 0, "the loaded gallery");
    assert.equal(shown.title, "Ligações");
    const size = connectorsOf(standin.store).catalogue.length;
    assert.equal(shown.size, String(size));
    assert.equal(shown.cards, size);
    assert.deepEqual(shown.connected, ["Forja antiga"]);
    await app.screenshot("connectors-gallery");
  });

  step("a service is connected through the key dialog", async () => {
    const from = standin.log.length;
    await app.click(await app.find('button[aria-label="Ligar Notas da Equipa"]'));
    const asked = await waitForState((s) => s.modal !== null, "the key dialog");
    assert.equal(asked.modal.insideDialog, true);
    assert.match(asked.modal.title, /Ligar Notas da Equipa/);
    const field = await app.find('.vn-lig-modal input[type="password"]');
    await typeInto(app, field, "errada");
    await app.click(await app.find('.vn-lig-modal button[type="submit"]'));
    await waitForState((s) => s.modal?.hint?.includes("não foi aceite"), "the hint after a wrong key");
    await clearField(app, field);
    await typeInto(app, field, STANDIN_CONNECTOR_KEY);
    await app.screenshot("connectors-key-dialog");
    await app.click(await app.find('.vn-lig-modal button[type="submit"]'));
    const done = await waitForState(
      (s) => s.modal === null && s.connected.includes("Notas da Equipa"),
      "the connected service",
    );
    assert.equal(done.open, true);
    // The stand-in serves no logo images: the row shows the service's initial on its tile.
    await waitFor(async () => (await rowControl("Notas da Equipa", ".vn-lig-inicial")) !== undefined, {
      message: "the logo tile of the connected row",
    });
    const sent = requests(from, "POST", "/api/mcp/ligar").map((entry) => JSON.parse(entry.body));
    assert.deepEqual(sent, [
      { id: "notas" },
      { id: "notas", chave: "errada" },
      { id: "notas", chave: STANDIN_CONNECTOR_KEY },
    ]);
  });

  step("its tools panel opens, and Escape closes it while the dialog stays", async () => {
    const toggle = await rowControl("Notas da Equipa", ".vn-lig-ferramentas");
    assert.ok(toggle, "the tools button");
    await app.click(toggle);
    const open = await waitForState((s) => s.tools.length > 0, "the tools");
    assert.deepEqual(open.tools, ["procurar", "ler", "criar"]);
    await app.screenshot("connectors-tools");
    await typeInto(app, await rowControl("Notas da Equipa", ".vn-lig-ferramentas"), escapeKey);
    const closed = await waitForState((s) => !s.toolsOpen, "the closed tools panel");
    assert.equal(closed.open, true, "the settings dialog stays open");
  });

  step("it is removed from its menu", async () => {
    const from = standin.log.length;
    await app.click(await rowControl("Notas da Equipa", ".vn-lig-menu-ancora .vn-lig-icone"));
    await app.click(await app.find('.vn-lig-menu [role="menuitem"].vn-lig-perigo'));
    const after = await waitForState((s) => !s.connected.includes("Notas da Equipa"), "the removed service");
    assert.deepEqual(after.connected, ["Forja antiga"]);
    assert.equal(requests(from, "DELETE", "/api/mcp/notas").length, 1);
  });

  step("the VornWork section's approval mode is changed with one one-key PATCH", async () => {
    await pressSection(app, "VornWork");
    await waitForState((s) => s.title === "VornWork" && s.mode === "manual", "the VornWork preferences");
    const from = standin.log.length;
    const automatic = (
      await app.execute(
        `return document.querySelector('input[name="vn-work-modo"][value="automatico"]').closest("label");`,
      )
    )[elementKey];
    await app.click(automatic);
    await waitForState((s) => s.mode === "automatico", "the automatic mode");
    const patches = requests(from, "PATCH", "/api/work/preferences");
    assert.equal(patches.length, 1);
    assert.deepEqual(JSON.parse(patches[0].body), { modoAprovacao: "automatico" });
    assert.match(patches[0].headers["x-vorn-client"], /^vadivari-desktop\/0\.5\.8 /);
    assert.equal(standin.store.preferences.modoAprovacao, "automatico");
    await app.screenshot("connectors-vornwork");
  });
});
