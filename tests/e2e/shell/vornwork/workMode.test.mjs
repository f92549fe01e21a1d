// The chat's work mode in the real program, against the stand-in: work mode switched on in the header, a task
// sent from the composer after a template chip put its request there, the task view growing inside the
// message through its approval to its result, the schedule the agent proposes confirmed from its card, and the
// tasks dialog listing the task's session and the schedule's runs.

import assert from "node:assert/strict";
import { after, before, describe } from "node:test";
import { seedRun } from "../../../standin/lib/schedules.mjs";
import { typeInto } from "../chat/chatThread.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { signIn } from "../lib/session.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { storySteps } from "../lib/steps.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";

const SITE = "https://loja.exemplo.pt/auscultadores";
const TEMPLATE = "Monitorizar um site";

let standin;
let home;
let app;
/** Set when a step fails: the steps after it build on it and are skipped. */

const step = storySteps("work-mode", { app: () => app, standin: () => standin });

/** Clicks the first enabled button inside `scope` whose text is `label`; answers whether there was one. */
function pressButton(scope, label) {
  return app.execute(
    `const button = [...document.querySelectorAll(arguments[0] + " button")].find(
       (candidate) => candidate.textContent.trim() === arguments[1] && !candidate.disabled);
     if (!button) return false;
     button.click();
     return true;`,
    [scope, label],
  );
}

function waitToPress(scope, label) {
  return waitFor(() => pressButton(scope, label), { timeoutMs: 20_000, message: `the button "${label}"` });
}

const textOf = (selector) => app.execute(`return document.querySelector(arguments[0])?.textContent ?? "";`, [selector]);

function waitForText(selector, text, timeoutMs = 20_000) {
  return waitFor(async () => (await textOf(selector)).includes(text), {
    timeoutMs,
    message: `"${text}" in ${selector}`,
  });
}

/** The one task the stand-in holds, once the composer has started it. */
function theTask() {
  const tasks = [...standin.store.tasks.values()];
  return tasks.length === 1 ? tasks[0] : null;
}

const reply = () => `.vn-bubble-assistant[data-work-task="${theTask()?.id}"] .vn-work-reply`;

before(async () => {
  standin = await startServiceStandin();
  home = createSandbox("vv-shell-workmode-");
});

after(async () => {
  await app?.invoke("token_clear").catch(() => undefined);
  await app?.close();
  home?.remove();
  await standin?.close();
});

describe("the chat's work mode", { timeout: 300_000 }, () => {
  step("turns on from the header's switch and offers the task templates", async () => {
    app = await launchApp({ sandbox: home });
    await signIn(app);
    await waitToPress(".vn-chat-work-toggle", "Work");
    await app.waitForElement(".vn-work-modelos", { timeoutMs: 20_000 });
    const pressed = await app.execute(
      `return [...document.querySelectorAll(".vn-chat-work-toggle button[aria-pressed=true]")].map((b) => b.textContent);`,
    );
    assert.deepEqual(pressed, ["Work"]);
    await waitForText(".vn-welcome", "Pede aqui. Acompanha e aprova na conversa.");
  });

  step(
    "sends a task from the composer after a template chip filled it, the site typed over its placeholder",
    async () => {
      assert.equal(await pressButton(".vn-work-modelos", TEMPLATE), true);
      const filled = await waitFor(
        () =>
          app.execute(
            `const input = document.querySelector(".vn-composer-input");
           if (!input || document.activeElement !== input || !input.value.startsWith("Todos os dias")) return null;
           return input.value.slice(input.selectionStart, input.selectionEnd);`,
          ),
        { timeoutMs: 20_000, message: "the template in the composer with its placeholder selected" },
      );
      assert.equal(filled, "[https://…]");
      await typeInto(app, await app.find(".vn-composer-input"), SITE);
      const goal = await app.execute(`return document.querySelector(".vn-composer-input").value;`);
      assert.ok(goal.includes(`vê ${SITE} e avisa-me`), goal);
      const sent = await app.execute(
        `const button = document.querySelector(".vn-composer-send");
       if (!button || button.disabled) return false;
       button.click();
       return true;`,
      );
      assert.equal(sent, true);
      await waitFor(() => theTask() !== null, { timeoutMs: 20_000, message: "the task at the stand-in" });
      const task = theTask();
      assert.equal(task.goal, goal);
      assert.equal(task.url, SITE);
      assert.equal(task.brand, "tiska");
      await app.waitForElement(reply(), { timeoutMs: 20_000 });
      await waitFor(
        async () => (await app.execute(`return document.querySelector(".vn-composer-input").value;`)) === "",
        {
          message: "the composer emptied once the task started",
        },
      );
    },
  );

  step("grows its task view inside the message, through the approval to the result", async () => {
    await waitForText(reply(), "A abrir loja.exemplo.pt");
    await app.waitForElement(`${reply()} .vn-work-confirm`, { timeoutMs: 20_000 });
    const approved = await app.execute(
      `const button = document.querySelector(arguments[0] + " .vn-work-confirm .vn-work-btn.is-primary");
       if (!button || button.disabled) return false;
       button.click();
       return true;`,
      [reply()],
    );
    assert.equal(approved, true);
    await waitForText(reply(), "O formulário foi enviado.");
    assert.equal(theTask().status, "done");
    // One message, one view: the task grew in place rather than as new messages.
    const views = await app.execute(`return document.querySelectorAll(".vn-work-reply").length;`);
    assert.equal(views, 1);
  });

  step("confirms the schedule the agent proposed, its card describing when it runs", async () => {
    const card = `${reply()} .vn-work-proposta`;
    await app.waitForElement(card, { timeoutMs: 20_000 });
    const schedule = standin.store.schedules.get(theTask().agendamento.id);
    assert.equal(schedule.estado, "pendente");
    const text = await textOf(card);
    assert.ok(text.startsWith("O agente propôs repetir esta tarefa: "), text);
    assert.ok(text.includes(` — ${schedule.descricao.toLowerCase()}.`), text);
    await waitToPress(card, "Confirmar agendamento");
    await waitForText(card, "Agendada. Encontras e editas em Tarefas › Agendadas.");
    assert.equal(standin.store.schedules.get(schedule.id).estado, "ativo");
  });

  step("lists the task's session and the schedule's runs in the tasks dialog", async () => {
    const task = theTask();
    seedRun(standin.store, task.agendamento.id, { resultado: "concluida", detalhe: "O preço não mudou." });
    await waitToPress(".vn-sidebar", "Tarefas");
    await app.waitForElement(".vn-work-tasks", { timeoutMs: 20_000 });
    await waitForText(".vn-work-tasks", task.goal);
    await waitToPress(".vn-work-tabs", "Agendadas");
    await waitForText(".vn-work-sched-list", task.goal);
    await waitToPress(".vn-work-sched-list", "Execuções");
    await app.waitForElement('.vn-work-sched-runs li[data-resultado="concluida"]', { timeoutMs: 20_000 });
    await waitForText(".vn-work-sched-runs", "O preço não mudou.");
  });
});
