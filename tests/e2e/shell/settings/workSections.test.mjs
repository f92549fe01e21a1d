// The two settings sections that show the VornWork preferences, in the real program against the stand-in: a change
// the service refuses leaves its error in "VornWork"; the record then changes on the service; "Notificações" loads
// the record again and shows the new one without the old error, and so does "VornWork" on the way back.

import assert from "node:assert/strict";
import { after, before, describe } from "node:test";
import { navigateInApp } from "../lib/appNavigation.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { signIn } from "../lib/session.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { storySteps } from "../lib/steps.mjs";
import { elementKey, launchApp, waitFor } from "../lib/webdriver.mjs";
import { pressSection } from "./settingsDialog.mjs";

const saveFailed = "Não foi possível guardar.";

let standin;
let home;
let app;
/** Where the stand-in's log stood when the story started asking for the preferences. */
let from = 0;

const step = storySteps("work-sections", { app: () => app, standin: () => standin, recent: 10 });

/** What the open section shows of the preferences. */
const state = () =>
  app.execute(`
    const dialog = document.querySelector("dialog.vn-preferences-dialog");
    if (!dialog) return null;
    const phone = dialog.querySelector('[data-definicao="notifications.vornwork"] input[role="switch"]');
    return {
      open: dialog.open,
      title: dialog.querySelector(".vn-preferences-header h2")?.textContent ?? null,
      mode: dialog.querySelector('input[name="vn-work-modo"]:checked')?.value ?? null,
      phone: phone ? phone.checked : null,
      alerts: [...dialog.querySelectorAll('.vn-preferences-content [role="alert"]')].map((alert) => alert.textContent),
    };`);

const waitForState = (accept, message) =>
  waitFor(
    async () => {
      const now = await state();
      return now && accept(now) ? now : false;
    },
    { timeoutMs: 15_000, message },
  );

const loads = () =>
  standin.log.slice(from).filter((entry) => entry.method === "GET" && entry.path === "/api/work/preferences").length;

before(async () => {
  standin = await startServiceStandin();
  home = createSandbox("vv-shell-work-sections-");
});

after(async () => {
  await app?.invoke("token_clear").catch(() => undefined);
  await app?.close();
  home?.remove();
  await standin?.close();
});

describe("the VornWork preferences in two settings sections", { timeout: 240_000 }, () => {
  step("signs in through the shell's token store", async () => {
    app = await launchApp({ sandbox: home });
    await signIn(app);
  });

  step('"VornWork" loads the preferences once and shows a refused change\'s error', async () => {
    from = standin.log.length;
    assert.equal(await navigateInApp(app, "/settings#vornwork"), true);
    await waitForState((s) => s.open && s.title === "VornWork" && s.mode === "manual", "the VornWork preferences");
    assert.equal(loads(), 1);
    standin.faults.add({ method: "PATCH", path: "/api/work/preferences", status: 500, times: 1 });
    const automatic = (
      await app.execute(
        `return document.querySelector('input[name="vn-work-modo"][value="automatico"]').closest("label");`,
      )
    )[elementKey];
    await app.click(automatic);
    const refused = await waitForState((s) => s.alerts.includes(saveFailed), "the save error");
    assert.equal(refused.mode, "manual", "the shown record stays the service's");
    await app.screenshot("work-sections-refused");
  });

  step('"Notificações" loads the record changed on the service meanwhile, without the error', async () => {
    standin.store.preferences.modoAprovacao = "automatico";
    standin.store.preferences.notificar = false;
    await pressSection(app, "Notificações");
    const shown = await waitForState((s) => s.title === "Notificações" && s.phone !== null, "the phone notices");
    assert.equal(shown.phone, false);
    assert.deepEqual(shown.alerts, []);
    assert.equal(loads(), 2);
  });

  step('back in "VornWork" the record is loaded again', async () => {
    await pressSection(app, "VornWork");
    const shown = await waitForState((s) => s.title === "VornWork" && s.mode !== null, "the VornWork preferences");
    assert.equal(shown.mode, "automatico");
    assert.deepEqual(shown.alerts, []);
    assert.equal(loads(), 3);
    await app.screenshot("work-sections-back");
  });
});
