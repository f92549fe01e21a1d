// The schedules of a finished task in the real program, against the stand-in: the schedule the agent proposed,
// confirmed on its card, and "Repetir esta tarefa…" with the schedule form (its preview says what is wrong with an
// expression and warns of runs too close together) creating a schedule that repeats the task's session.

import assert from "node:assert/strict";
import { after, before, describe } from "node:test";
import { proposeSchedule } from "../../../standin/lib/schedules.mjs";
import { createScriptedTask } from "../../../standin/lib/scriptedTask.mjs";
import { addEvent } from "../../../standin/lib/tasks.mjs";
import { clearField, typeInto } from "../chat/chatThread.mjs";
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
let proposal;
/** Set when a step fails: the steps after it build on it and are skipped. */

const step = storySteps("task-schedules", { app: () => app, standin: () => standin });

const textOf = (selector) => app.execute(`return document.querySelector(arguments[0])?.textContent ?? "";`, [selector]);

function waitForText(selector, text, timeoutMs = 20_000) {
  return waitFor(async () => (await textOf(selector)).includes(text), {
    timeoutMs,
    message: `${selector} to show "${text}"`,
  });
}

/** Clicks the first enabled button inside `scope` whose text is `label`. */
function waitToPress(scope, label) {
  return waitFor(
    () =>
      app.execute(
        `const button = [...document.querySelectorAll(arguments[0] + " button")].find(
           (candidate) => candidate.textContent.trim() === arguments[1] && !candidate.disabled);
         if (!button) return false;
         button.click();
         return true;`,
        [scope, label],
      ),
    { timeoutMs: 20_000, message: `the button "${label}"` },
  );
}

/** The scripted task, finished at once: its plan review closed and its result given. */
function finish(store, finished) {
  finished.question = null;
  finished.result = "Os preços de hoje estão na tabela.";
  finished.status = "done";
  store.sessions.get(finished.sessionId).estado = "done";
  addEvent(store, finished, {
    tipo: "mensagem",
    autor: "agente",
    final: true,
    texto: finished.result,
    tarefa: finished.id,
  });
  addEvent(store, finished, { tipo: "estado", estado: "done", tarefa: finished.id });
}

before(async () => {
  standin = await startServiceStandin();
  home = createSandbox("vv-shell-schedules-");
  task = createScriptedTask(standin.store, { titulo: "Ver os preços da loja" });
  finish(standin.store, task);
  proposal = proposeSchedule(standin.store, task, { fusoHorario: "Atlantic/Azores" });
});

after(async () => {
  await app?.invoke("token_clear").catch(() => undefined);
  await app?.close();
  home?.remove();
  await standin?.close();
});

describe("the schedules of a finished task", { timeout: 240_000 }, () => {
  step("confirms the schedule the agent proposed on its card", async () => {
    app = await launchApp({ sandbox: home });
    await signIn(app);
    assert.equal(await navigateInApp(app, `/chat/${task.conversationId}`), true);
    await waitForText(".vn-work-proposta", "O agente propôs repetir esta tarefa: Ver os preços da loja");
    assert.match(await textOf(".vn-work-proposta"), /todos os dias às 9h \(Atlantic\/Azores\)\./);
    await waitToPress(".vn-work-proposta", "Confirmar agendamento");
    await waitForText(".vn-work-proposta", "Agendada. Encontras e editas em Tarefas › Agendadas.");
    assert.equal(standin.store.schedules.get(proposal.id).estado, "ativo");
  });

  step("repeats the task with the schedule form, whose preview checks the expression first", async () => {
    await waitToPress(".vn-work-reply .vn-work-actions", "Repetir esta tarefa…");
    await app.waitForElement(".vn-work-repeat .vn-work-sched-form input[type='text']");
    assert.equal(
      await app.execute(`return document.querySelector(".vn-work-repeat input[type='text']").value;`),
      "Ver os preços da loja",
    );
    assert.equal(
      await app.execute(
        `return document.activeElement === document.querySelector(".vn-work-repeat input[type='text']");`,
      ),
      true,
    );
    await waitForText(".vn-work-sched-preview", "Todos os dias às 9h");
    assert.match(await textOf(".vn-work-sched-preview"), /Próximas execuções: .+ · .+ · .+/);

    await waitToPress(".vn-work-sched-presets", "Personalizado (cron)");
    const cron = await app.waitForElement(".vn-work-sched-cron");
    await clearField(app, cron);
    await typeInto(app, cron, "0 24 * * *");
    await waitForText(".vn-work-sched-preview", "O hora tem de estar entre 0 e 23 (veio 24).");
    await clearField(app, cron);
    await typeInto(app, cron, "*/5 * * * *");
    await waitForText(".vn-work-sched-preview", "A cada 5 minutos");
    await waitForText(".vn-work-sched-preview", "pelo menos 60 min entre elas");
    await app.screenshot("task-schedules-form");

    await waitToPress(".vn-work-sched-presets", "Dias úteis às 8h30");
    await waitToPress(".vn-work-sched-actions", "Criar tarefa agendada");
    await waitForText(".vn-work-reply", "Agendada: dias úteis às 8h30. Vês e editas em Tarefas › Agendadas.");
    const created = standin.log.filter((entry) => entry.method === "POST" && entry.path === "/api/work/schedules");
    assert.equal(created.length, 1);
    const body = JSON.parse(created[0].body);
    assert.equal(body.cron, "30 8 * * 1-5");
    assert.equal(body.origemSessionId, task.sessionId);
    assert.deepEqual(body.sites, ["https://loja.exemplo.pt/", "loja.exemplo.pt"]);
    assert.equal(await app.execute(`return document.querySelector(".vn-work-repeat") === null;`), true);
    await app.screenshot("task-schedules-repeated");
  });
});
