// The files of service-run tasks downloaded in the real program, against the stand-in: a file of a finished task
// from its file list and a file of a schedule's run from the tasks dialog both land in Downloads under their own
// names with the service's bytes, and no save dialog is asked for on the way.

import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe } from "node:test";
import { createSchedule, seedRun } from "../../../standin/lib/schedules.mjs";
import { advanceScriptedTask, createScriptedTask, scriptStages } from "../../../standin/lib/scriptedTask.mjs";
import { navigateInApp } from "../lib/appNavigation.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { signIn } from "../lib/session.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { storySteps } from "../lib/steps.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";

let standin;
let home;
let app;
let task;
let schedule;
/** Where a save dialog would have put a file: test builds answer every dialog with it. */
let dialogChoice;

const step = storySteps("task-files", { app: () => app, standin: () => standin });

const textOf = (selector) => app.execute(`return document.querySelector(arguments[0])?.textContent ?? "";`, [selector]);

function waitForText(selector, text, timeoutMs = 20_000) {
  return waitFor(async () => (await textOf(selector)).includes(text), {
    timeoutMs,
    message: `"${text}" in ${selector}`,
  });
}

/** Clicks the first enabled button inside `scope` whose text or accessible label is `label`. */
function waitToPress(scope, label) {
  return waitFor(
    () =>
      app.execute(
        `const button = [...document.querySelectorAll(arguments[0] + " button")].find(
           (candidate) => (candidate.textContent.trim() === arguments[1] ||
             candidate.getAttribute("aria-label") === arguments[1]) && !candidate.disabled);
         if (!button) return false;
         button.click();
         return true;`,
        [scope, label],
      ),
    { timeoutMs: 20_000, message: `the button "${label}"` },
  );
}

/** The scripted task moved on to its result and files, the user's part of each stage skipped. */
function runToTheEnd(store, scripted) {
  while (scripted.script.stage < scriptStages.length - 1) {
    scripted.pending = null;
    scripted.question = null;
    scripted.controlo = null;
    advanceScriptedTask(store, scripted);
  }
}

const storedFile = (nome) => [...standin.store.workFiles.values()].find((file) => file.nome === nome);

/** Waits until Downloads holds exactly `names`, each with the bytes the stand-in serves for it. */
function waitForDownloads(names) {
  return waitFor(
    () => {
      const listed = readdirSync(home.downloads).sort();
      if (JSON.stringify(listed) !== JSON.stringify([...names].sort())) return false;
      return names.every((name) => readFileSync(join(home.downloads, name)).equals(storedFile(name).bytes));
    },
    { timeoutMs: 20_000, message: `Downloads to hold ${names.join(", ")} with the service's bytes` },
  );
}

before(async () => {
  standin = await startServiceStandin();
  home = createSandbox("vv-shell-taskfiles-");
  dialogChoice = join(home.root, "escolhido-no-dialogo");
  task = createScriptedTask(standin.store, { titulo: "Comprar auscultadores" });
  runToTheEnd(standin.store, task);
  schedule = createSchedule(standin.store, {
    titulo: "Resumo da loja",
    objetivo: "Resume as novidades da loja.",
    cron: "0 9 * * *",
    fusoHorario: "Europe/Lisbon",
  });
  seedRun(standin.store, schedule.id, { resultado: "concluida", ficheiro: "resumo.md" });
});

after(async () => {
  await app?.invoke("token_clear").catch(() => undefined);
  await app?.close();
  home?.remove();
  await standin?.close();
});

describe("the files of service-run tasks", { timeout: 240_000 }, () => {
  step("downloads a finished task's file into Downloads under its name, without a dialog", async () => {
    app = await launchApp({
      sandbox: home,
      env: { VADIVARI_TEST_DIALOG: JSON.stringify([dialogChoice, dialogChoice, dialogChoice]) },
    });
    await signIn(app);
    assert.equal(await navigateInApp(app, `/chat/${task.conversationId}`), true);
    await waitForText(".vn-work-reply .vn-work-files", "fatura.pdf");
    await waitToPress(".vn-work-reply .vn-work-files", "Descarregar fatura.pdf");
    await waitForDownloads(["fatura.pdf"]);
    assert.equal(existsSync(dialogChoice), false, "no save dialog was answered");
  });

  step("downloads a schedule run's file from the tasks dialog the same way", async () => {
    await waitToPress(".vn-sidebar", "Tarefas");
    await app.waitForElement(".vn-work-tasks", { timeoutMs: 20_000 });
    await waitToPress(".vn-work-tabs", "Agendadas");
    await waitForText(".vn-work-sched-list", "Resumo da loja");
    await waitToPress(".vn-work-sched-list", "Execuções");
    await waitForText(".vn-work-sched-runs", "1 ficheiro pronto");
    await waitToPress(".vn-work-sched-runs", "Descarregar resumo.md");
    await waitForDownloads(["fatura.pdf", "resumo.md"]);
    assert.equal(existsSync(dialogChoice), false, "no save dialog was answered");
  });
});
