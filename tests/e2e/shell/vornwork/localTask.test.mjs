// A local VornWork task in the real program, on the HTTPS fixture shop, driven through WebDriver against the
// stand-in's scripted model turns: the task is started from the panel, each action shows the approval card and
// runs only once the test allows it, the contact form is filled and submitted, the result is rendered; a
// refused action leaves the page as it was; no model turn the stand-in received holds the card number.

import assert from "node:assert/strict";
import { after, before, describe } from "node:test";
import { typeInto } from "../chat/chatThread.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { signIn } from "../lib/session.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { storySteps } from "../lib/steps.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";
import { startFixtureSites } from "../sites/fixtureSites.mjs";

const card = "4111 1111 1111 1111";
const cardPattern = /4111[ -]?1111[ -]?1111[ -]?1111/u;

let standin;
let sites;
let home;
let app;
/** Set when a step fails: the steps after it build on it and are skipped. */

const step = storySteps("local-task", { app: () => app, standin: () => standin });

async function queueTurns(steps) {
  const answer = await fetch(`${standin.url}/__standin/taskbrowser/turns`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify(steps),
  });
  assert.equal(answer.status, 204, await answer.text());
}

/** What the panel shows now. */
const panelState = () =>
  app.execute(`
    const panel = document.querySelector(".vn-work-chat");
    if (!panel) return null;
    const cardNode = panel.querySelector(".vn-work-approval-card");
    return {
      card: cardNode && {
        description: cardNode.querySelector("#work-approval-description")?.textContent ?? "",
        value: cardNode.querySelector(".vn-work-approval-text")?.textContent ?? null,
        highRisk: cardNode.classList.contains("is-high-risk"),
      },
      result: panel.querySelector(".vn-work-result")?.textContent ?? null,
      alert: panel.querySelector(".vn-work-chat-thread [role=alert]")?.textContent ?? null,
      busy: panel.querySelector('button[aria-label="Parar tarefa"]') !== null,
    };`);

const waitForPanel = (accept, message, timeoutMs = 30_000) =>
  waitFor(
    async () => {
      const state = await panelState();
      return state && accept(state) ? state : false;
    },
    { timeoutMs, message },
  );

async function startTask(text) {
  const input = await app.find('.vn-work-chat textarea[aria-label="Mensagem para o VornWork"]');
  await app.click(input);
  await typeInto(app, input, text);
  await app.click(await app.find('.vn-work-chat button[aria-label="Enviar tarefa"]'));
}

/** Waits for the card, checks what it describes, and presses `button` on it. */
async function decideCard(description, button) {
  const state = await waitForPanel((s) => s.card !== null, `the card for "${description}"`);
  assert.equal(state.card.description, description);
  for (const element of await app.findAll(".vn-work-chat .vn-work-approval-card button")) {
    if ((await app.text(element)).trim() === button) {
      await app.click(element);
      await waitForPanel((s) => s.card === null, "the card gone after the decision");
      return state.card;
    }
  }
  throw new Error(`no "${button}" on the card`);
}

const contactPosts = () => sites.requests.filter((r) => r.method === "POST" && r.path === "/contacto");

before(async () => {
  standin = await startServiceStandin();
  sites = await startFixtureSites();
  home = createSandbox("vv-shell-local-task-");
});

after(async () => {
  await app?.invoke("work_stop", { id: null }).catch(() => undefined);
  await app?.invoke("token_clear").catch(() => undefined);
  await app?.close();
  await sites?.close();
  home?.remove();
  await standin?.close();
});

describe("a local task in the task browser", { timeout: 300_000 }, () => {
  step("signs in and opens the VornWork panel from the code screen", async () => {
    app = await launchApp({ sandbox: home, env: sites.env });
    await app.setScriptTimeout(60_000);
    await signIn(app);
    // The chat's workspace switch, as a user opens Vorn Code.
    await app.click(await app.find('.vn-workspace-switch button[aria-label="Code"]'));
    await app.waitForElement(".vn-code-workspace", { timeoutMs: 20_000 });
    // The code screen's "VornWork" action, a labelled icon or a text button.
    await waitFor(
      () =>
        app.execute(`
          const label = (b) => (b.getAttribute("aria-label") ?? b.textContent ?? "").trim();
          const action = [...document.querySelectorAll("button")].find(
            (b) => label(b) === "VornWork" && b.getClientRects().length > 0,
          );
          action?.setAttribute("data-test-action", "vornwork");
          return action !== undefined;`),
      { timeoutMs: 15_000, message: "the code screen's VornWork action" },
    );
    await app.click(await app.find('button[data-test-action="vornwork"]'));
    await app.waitForElement('.vn-work-chat[aria-label="Conversa VornWork"]', { timeoutMs: 10_000 });
  });

  step("fills and submits the contact form, each action approved on its card, and renders the result", async () => {
    await queueTurns([
      { observe: true },
      { fill: "Nome", value: "Ana Lopes" },
      { observe: true },
      { fill: "E-mail", value: "ana@example.com" },
      { observe: true },
      { fill: "Mensagem", value: "Quero saber o prazo de entrega." },
      { observe: true },
      { click: "Enviar mensagem" },
      // The answer page may still be loading at the first look; the model looks again, as it is told to.
      { observe: true },
      { observe: true },
      { text: "Mensagem enviada à loja. Ver [loja.example](https://loja.example/contacto)." },
    ]);
    await startTask(
      `Envia uma mensagem em https://loja.example/contacto em nome de Ana Lopes. O meu cartão é ${card}.`,
    );
    const fills = [];
    fills.push(await decideCard("Preencher campo: Nome", "Permitir uma vez"));
    fills.push(await decideCard("Preencher campo: E-mail", "Permitir uma vez"));
    fills.push(await decideCard("Preencher campo: Mensagem", "Permitir uma vez"));
    assert.deepEqual(
      fills.map((f) => f.value),
      ["Ana Lopes", "ana@example.com", "Quero saber o prazo de entrega."],
    );
    const submit = await decideCard("Enviar formulário: Enviar mensagem", "Sim, enviar formulário");
    assert.equal(submit.highRisk, true);
    const done = await waitForPanel((s) => s.result !== null && !s.busy, "the rendered result");
    assert.match(done.result, /Mensagem enviada à loja\./u);
    assert.equal(done.alert, null);
    const posts = contactPosts();
    assert.equal(posts.length, 1);
    assert.match(posts[0].body, /nome=Ana(\+|%20)Lopes/u);
    assert.match(posts[0].body, /email=ana%40example\.com/u);
    await app.screenshot("local-task-result");
  });

  step("a refused action leaves the page as it was and ends the task", async () => {
    await queueTurns([{ observe: true }, { click: "Enviar mensagem" }, { text: "Não devia chegar aqui." }]);
    const before = sites.requests.length;
    await startTask("Envia o formulário vazio em https://loja.example/contacto");
    await decideCard("Enviar formulário: Enviar mensagem", "Recusar");
    const state = await waitForPanel((s) => !s.busy && s.alert !== null, "the refusal");
    assert.equal(state.alert, "Ação recusada. A tarefa foi parada.");
    assert.equal(contactPosts().length, 1, "no second POST of the form");
    // The page was loaded and read, nothing was sent.
    assert.deepEqual(
      sites.requests.slice(before).filter((r) => r.method !== "GET"),
      [],
    );
  });

  step("no model turn the service received holds the card number", async () => {
    const logged = standin.log.filter((entry) => entry.method === "POST" && entry.path === "/api/code/turn");
    assert.ok(logged.length >= 10, `${logged.length} turns`);
    for (const entry of logged) assert.doesNotMatch(entry.body, cardPattern);
    // The log keeps the first 64 KiB of a body; the stand-in keeps every turn's whole body too.
    const { requests } = await (await fetch(`${standin.url}/__standin/code/turns`)).json();
    assert.equal(requests.length, logged.length);
    for (const body of requests) assert.doesNotMatch(JSON.stringify(body), cardPattern);
    assert.ok(
      requests.some((body) => JSON.stringify(body).includes("[número de cartão removido]")),
      "the goal reached the model redacted",
    );
  });
});
