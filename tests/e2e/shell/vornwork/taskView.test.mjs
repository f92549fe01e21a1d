// A service-run task followed inside a conversation in the real program, against the stand-in's scripted task: the
// plan review and the approval answered on their cards, the window title's waiting badge while the window is
// minimised and the approval open (gone once it is answered), the question answered, and the result with its
// PDF shown in the file preview, which Escape closes.

import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { after, before, describe } from "node:test";
import { STANDIN_TOKEN } from "../../../standin/server.mjs";
import { advanceScriptedTask, createScriptedTask } from "../../../standin/lib/scriptedTask.mjs";
import { navigateInApp } from "../lib/appNavigation.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { signIn } from "../lib/session.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { storySteps } from "../lib/steps.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";
import { activate, mainWindowOf, windowStates } from "../lib/x11.mjs";

const BADGE = "(1) À espera de ti · ";

let standin;
let home;
let app;
let windowId;
let task;
/** Set when a step fails: the steps after it build on it and are skipped. */

const step = storySteps("task-view", { app: () => app, standin: () => standin });

/** The native window's title as the window manager reads it. */
async function windowTitle() {
  const { stdout } = await promisify(execFile)("xprop", ["-id", windowId, "_NET_WM_NAME"], { timeout: 10_000 });
  const match = /=\s*"(.*)"\s*$/.exec(stdout.trim());
  return match ? JSON.parse(`"${match[1]}"`) : "";
}

/** Clicks the first button inside `scope` whose text is `label` (by script: it works while the window is hidden). */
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

const viewText = () => app.execute(`return document.querySelector(".vn-work-reply")?.textContent ?? "";`);

function waitForText(text, timeoutMs = 20_000) {
  return waitFor(async () => (await viewText()).includes(text), {
    timeoutMs,
    message: `the task view to show "${text}"`,
  });
}

function waitToPress(scope, label) {
  return waitFor(() => pressButton(scope, label), { timeoutMs: 20_000, message: `the button "${label}"` });
}

before(async () => {
  standin = await startServiceStandin();
  home = createSandbox("vv-shell-taskview-");
  task = createScriptedTask(standin.store, { titulo: "Comprar auscultadores" });
});

after(async () => {
  await app?.invoke("token_clear").catch(() => undefined);
  await app?.close();
  home?.remove();
  await standin?.close();
});

describe("a task followed inside a conversation", { timeout: 240_000 }, () => {
  step("opens the conversation whose message carries the task, on its plan review", async () => {
    app = await launchApp({ sandbox: home });
    await signIn(app);
    windowId = await waitFor(() => mainWindowOf(app), { message: "the program's window in the manager's list" });
    assert.equal(await navigateInApp(app, `/chat/${task.conversationId}`), true);
    await app.waitForElement(`.vn-work-reply[data-work-task="${task.id}"]`, { timeoutMs: 20_000 });
    await waitForText("Revê o plano antes de eu começar.");
    await waitToPress(".vn-work-plan-review", "Começar");
    await waitForText("Resposta enviada.");
  });

  step("raises the title's badge while minimised with the approval open, and drops it once answered", async () => {
    advanceScriptedTask(standin.store, task);
    await waitForText("Escolhi os auscultadores X200");
    advanceScriptedTask(standin.store, task);
    await app.waitForElement(".vn-work-confirm", { timeoutMs: 20_000 });
    const ticket = task.pending.id;
    const plainTitle = await windowTitle();
    assert.ok(!plainTitle.startsWith(BADGE), plainTitle);

    await app.clickHidingTheWindow('.vn-window-controls button[aria-label="Minimizar janela"]');
    await waitFor(async () => (await windowStates(windowId)).includes("HIDDEN"), { message: "the window hidden" });
    await waitFor(async () => (await windowTitle()) === BADGE + plainTitle, {
      timeoutMs: 20_000,
      message: "the waiting badge in the window title",
    });

    await waitToPress(".vn-work-confirm", "Permitir");
    await waitFor(async () => (await windowTitle()) === plainTitle, {
      timeoutMs: 20_000,
      message: "the window title without the badge",
    });
    const decided = standin.log.filter(
      (entry) => entry.method === "POST" && entry.path === `/api/work/tasks/${task.id}`,
    );
    assert.equal(decided.length, 1);
    assert.deepEqual(JSON.parse(decided[0].body), { action: "approve", ticket });
    await activate(windowId);
    await waitFor(async () => !(await windowStates(windowId)).includes("HIDDEN"), { message: "the window back" });
  });

  step("answers the question and shows the result with its PDF in the preview", async () => {
    advanceScriptedTask(standin.store, task);
    await waitForText("Qual é o código postal da entrega?");
    await waitToPress(".vn-work-question", "1000-001");
    await waitFor(async () => !(await viewText()).includes("Qual é o código postal da entrega?"), {
      message: "the question answered",
    });
    advanceScriptedTask(standin.store, task);
    await waitForText("O agente precisa de ti");
    // The hand-back is the live view's; here the stand-in takes the browser back at once.
    const back = await fetch(`${standin.url}/api/work/tasks/${task.id}/ao-vivo`, {
      method: "POST",
      headers: { authorization: `Bearer ${STANDIN_TOKEN}`, "content-type": "application/json" },
      body: JSON.stringify({ tipo: "devolver" }),
    });
    assert.equal(back.status, 200);
    advanceScriptedTask(standin.store, task);
    await waitForText("Comprei os auscultadores X200");
    await waitForText("fatura.pdf");
    await waitFor(
      () =>
        app.execute(
          `const button = document.querySelector('.vn-work-reply button[aria-label="Pré-visualizar fatura.pdf"]');
           if (!button) return false;
           button.click();
           return true;`,
        ),
      { timeoutMs: 20_000, message: "the PDF's preview button" },
    );
    const frame = await waitFor(
      () =>
        app.execute(
          `const frame = document.querySelector('iframe[title*="fatura.pdf"]');
           return frame && frame.src.startsWith("blob:") ? { src: frame.src, width: frame.getBoundingClientRect().width } : false;`,
        ),
      { timeoutMs: 20_000, message: "the PDF in a blob frame" },
    );
    assert.ok(frame.width > 0);
    await app.screenshot("task-view-pdf-preview");
  });

  step("Escape on the preview's focused close button closes the preview", async () => {
    const focused = await app.execute(
      `return document.activeElement === document.querySelector('dialog.vn-work-preview button[aria-label="Fechar"]');`,
    );
    assert.equal(focused, true);
    const close = await app.find('dialog.vn-work-preview button[aria-label="Fechar"]');
    await app.command("POST", `/element/${close}/value`, { text: "\uE00C" });
    await waitFor(() => app.execute(`return document.querySelector("dialog.vn-work-preview") === null;`), {
      message: "the preview closed",
    });
  });
});
