// Vorn Code across devices in the real program, driven through WebDriver against the stand-in, which also plays
// the account's other device: a running session is mirrored to the service, a message sent from the other device
// runs as a task here, an approval that needs the desktop's review stays pending when the other device approves it
// and goes through once approved here, a session the other device opens on this computer appears as a new
// workspace, and a resume of a session not kept here or an open in a folder not approved here is refused.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, realpathSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe } from "node:test";
import { pageFinders } from "../lib/finders.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { signIn } from "../lib/session.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { storySteps } from "../lib/steps.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";
import { codeScreen, shown } from "./lib/codeScreen.mjs";

let standin;
let home;
let app;
let project;

const step = storySteps("code-workspaces", { app: () => app, standin: () => standin, recent: 10 });
const { texts, waitForText, buttonByText } = pageFinders(() => app);
const { sendTask, openCodePage } = codeScreen(() => app);

async function control(method, path, body) {
  const answer = await fetch(`${standin.url}/__standin${path}`, {
    method,
    headers: { "content-type": "application/json" },
    ...(body !== undefined ? { body: JSON.stringify(body) } : {}),
  });
  assert.ok(answer.ok, `${method} ${path}: ${answer.status}`);
  return answer.status === 204 ? null : answer.json();
}

const scriptTurns = (turns) => control("POST", "/code/turns", turns);

/** The stand-in's live mirror of the project's session that `pick` chooses. */
async function mirrored(pick = () => true) {
  const { sessions } = await control("GET", "/code/sessions");
  return sessions.find((session) => !session.deleted && session.registration?.cwd === project && pick(session));
}

const eventsOf = (session) => session.updates.flatMap((update) => update.events ?? []);
const lastPendingOf = (session) => session.updates.findLast((update) => update.pending !== undefined)?.pending;

/** The desktop's first reply to an open request of the other device. */
function replyTo(requestId) {
  return waitFor(
    async () => {
      const listed = await control("GET", "/code/computers");
      const asked = listed.computers.flatMap((computer) => computer.requests).find((r) => r.id === requestId);
      return asked?.replies[0] ?? false;
    },
    { timeoutMs: 30_000, message: "the desktop's reply to the open request" },
  );
}

/** The rail's entries for the project's sessions on the shown screen, as [title, folder] pairs. */
const railSessions = () =>
  app.execute(
    `return Array.from(document.querySelectorAll(arguments[0]))
       .filter((node) => node.getAttribute("title") === arguments[1])
       .map((node) => [node.querySelector(".vn-nav-label")?.textContent ?? "", node.getAttribute("title")]);`,
    [`${shown} .vn-app-rail button.vn-nav-item`, project],
  );

/** The rail entry of the shown screen at `index` among the project's sessions. */
async function railEntry(index) {
  const entries = [];
  for (const button of await app.findAll(`${shown} .vn-app-rail button.vn-nav-item`)) {
    if ((await app.command("GET", `/element/${button}/attribute/title`)) === project) entries.push(button);
  }
  return entries[index];
}

before(async () => {
  standin = await startServiceStandin();
  home = createSandbox("vv-shell-code-workspaces-");
  project = join(realpathSync(home.root), "projeto");
  mkdirSync(project, { recursive: true });
  execFileSync("git", ["init", "-q", "-b", "trabalho"], { cwd: project });
  // The scripted folder dialog chooses the project once.
  app = await launchApp({ sandbox: home, env: { VADIVARI_TEST_DIALOG: JSON.stringify([project]) } });
});

after(async () => {
  await app?.invoke("token_clear").catch(() => undefined);
  await app?.close();
  home?.remove();
  await standin?.close();
});

describe("Vorn Code across devices in the real program", { timeout: 300_000 }, () => {
  let session;

  step("signs in and opens a project", async () => {
    await signIn(app);
    await openCodePage();
    await app.click(await app.find(`${shown} .vn-project-open`));
    await waitForText(".vn-code-wordmark", "projeto", "the project's name in the top bar");
  });

  step("mirrors the session to the service as it runs", async () => {
    await scriptTurns([{ text: "Olá do modelo." }]);
    await sendTask("Diz olá.");
    await waitForText(`${shown} .vn-code-asst`, "Olá do modelo.", "the model's answer");
    session = await waitFor(
      async () => {
        const found = await mirrored();
        const events = found ? eventsOf(found) : [];
        const done = found?.updates.some((update) => update.status === "done");
        return done && events.some((event) => event.role === "assistant") ? found : false;
      },
      { timeoutMs: 20_000, message: "the session's updates at the service" },
    );
    assert.match(session.clientSessionId, /^[0-9a-f-]{36}$/);
    assert.equal(session.registration.model, "Vorn Orvan 1");
    const events = eventsOf(session).filter((event) => event.role !== "tool");
    assert.deepEqual(
      events.map((event) => [event.role, event.text]),
      [
        ["user", "Diz olá."],
        ["assistant", "Olá do modelo."],
      ],
    );
    const statuses = session.updates.flatMap((update) => (update.status ? [update.status] : []));
    assert.ok(statuses.indexOf("thinking") < statuses.lastIndexOf("done"), `statuses: ${statuses.join(", ")}`);
  });

  step("runs a message sent from the other device as a task here", async () => {
    await scriptTurns([{ text: "Recebido do telemóvel." }]);
    const { command: message } = await control("POST", "/code/sessions/device", {
      sessionId: session.id,
      action: "message",
      text: "Mensagem do telemóvel.",
    });
    await waitForText(`${shown} .vn-code-user`, "Mensagem do telemóvel.", "the other device's message");
    await waitForText(`${shown} .vn-code-asst`, "Recebido do telemóvel.", "the answer to it");
    await waitFor(async () => (await mirrored((found) => found.id === session.id))?.acknowledged.includes(message.id), {
      timeoutMs: 20_000,
      message: "the message acknowledged",
    });
  });

  step("keeps an approval that needs the desktop's review pending when the other device approves it", async () => {
    const big = join(project, "grande.txt");
    const content = `${"linha longa de texto\n".repeat(150)}fim\n`;
    await scriptTurns([
      { toolCalls: [{ id: "w1", name: "write_file", arguments: { path: "grande.txt", content } }] },
      { text: "Escrito." },
    ]);
    await sendTask("Escreve o ficheiro grande.");
    await waitForText(`${shown} .vn-code-approve-head`, "Aplicar alteração?", "the write's approval");
    const pending = await waitFor(
      async () => {
        const found = await mirrored((entry) => entry.id === session.id);
        const last = found && lastPendingOf(found);
        return last ? last : false;
      },
      { timeoutMs: 20_000, message: "the pending approval at the service" },
    );
    assert.equal(pending.kind, "write");
    assert.equal(pending.requiresLocalReview, true);

    const { command: approval } = await control("POST", "/code/sessions/device", {
      sessionId: session.id,
      action: "approve",
    });
    assert.equal(approval.approvalId, pending.id);
    await waitFor(
      async () => (await mirrored((found) => found.id === session.id))?.acknowledged.includes(approval.id),
      {
        timeoutMs: 20_000,
        message: "the remote approval acknowledged",
      },
    );
    // Handled and still waiting: a poll later nothing is written and the card is still there.
    await new Promise((resolve) => setTimeout(resolve, 2_000));
    assert.equal(existsSync(big), false, "nothing written on the other device's word");
    assert.ok((await app.findAll(`${shown} .vn-code-approve`)).length === 1, "the approval still on show");
    const still = await mirrored((entry) => entry.id === session.id);
    assert.equal(lastPendingOf(still)?.id, pending.id, "the service still told the approval waits");

    await app.click(await buttonByText(`${shown} .vn-code-approve-actions`, "Aprovar"));
    await waitForText(`${shown} .vn-code-asst`, "Escrito.", "the answer after the desktop's approval");
    assert.equal(readFileSync(big, "utf8"), content);
    await waitFor(
      async () => {
        const found = await mirrored((entry) => entry.id === session.id);
        return found && lastPendingOf(found) === null;
      },
      { timeoutMs: 20_000, message: "the service told nothing waits any more" },
    );
  });

  step("shows a session opened from the other device as a new workspace", async () => {
    const before = await railSessions();
    assert.equal(before.length, 1);
    const { computers } = await waitFor(
      async () => {
        const listed = await control("GET", "/code/computers");
        return listed.computers.length > 0 ? listed : false;
      },
      { timeoutMs: 20_000, message: "this computer announced at the service" },
    );
    assert.ok(
      computers[0].projects.some((offered) => offered.path === project),
      "the project offered to the other device",
    );
    const { requestId } = await control("POST", "/code/computers/requests", {
      projectId: project,
      clientSessionId: "sessao-do-telemovel",
    });
    const reply = await replyTo(requestId);
    assert.equal(reply.error, undefined, `the reply: ${JSON.stringify(reply)}`);
    const opened = await mirrored((entry) => entry.clientSessionId === "sessao-do-telemovel");
    assert.equal(reply.sessionId, opened?.id);

    // It opens in the background: the screen on show stays, and the rail lists the new session first.
    await waitFor(async () => (await railSessions()).length === 2, { message: "the new session in the rail" });
    assert.deepEqual((await railSessions())[0], ["projeto", project]);
    await waitForText(`${shown} .vn-code-asst`, "Escrito.", "the shown session unchanged");
    const slots = await app.findAll(".vn-code-screen-slot");
    assert.equal(slots.length, 3, "the home screen, the first session and the opened one");

    await app.click(await railEntry(0));
    await waitFor(async () => (await texts(`${shown} .vn-code-asst`)).length === 0, {
      message: "the opened session on show, with an empty transcript",
    });
  });

  step("refuses to resume a session not kept here, and to open a folder not approved here", async () => {
    const elsewhere = join(realpathSync(home.root), "outro");
    mkdirSync(elsewhere, { recursive: true });
    const slots = (await app.findAll(".vn-code-screen-slot")).length;
    const cases = [
      [
        { projectId: project, clientSessionId: "sessao-desconhecida", resume: true },
        "O histórico local não está neste computador. Abre uma nova sessão.",
      ],
      [
        { projectId: elsewhere, clientSessionId: "sessao-noutra-pasta" },
        "Esta pasta ainda não foi autorizada neste computador. Abre-a primeiro na app do computador.",
      ],
    ];
    // A recent project that was never approved on this computer is still offered.
    await app.execute(
      `const recents = JSON.parse(localStorage.getItem("zazuvedo.recents") ?? "[]");
       localStorage.setItem("zazuvedo.recents", JSON.stringify([...recents, { path: arguments[0], name: "outro", at: 1 }]));`,
      [elsewhere],
    );
    await waitFor(
      async () => {
        const { computers } = await control("GET", "/code/computers");
        return computers[0].projects.some((offered) => offered.path === elsewhere);
      },
      { timeoutMs: 20_000, message: "the unapproved folder offered" },
    );
    for (const [asked, text] of cases) {
      const { requestId } = await control("POST", "/code/computers/requests", asked);
      assert.deepEqual(await replyTo(requestId), { error: text });
    }
    assert.equal((await app.findAll(".vn-code-screen-slot")).length, slots, "no screen opened");
    assert.equal((await railSessions()).length, 2);
  });
});
