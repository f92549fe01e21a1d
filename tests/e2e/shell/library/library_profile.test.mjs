// The library and the profile in the real program, driven through WebDriver against the stand-in: the chat's
// sidebar opens the library, a document is deleted with the two presses, the profile draws the year of activity,
// and "Exportar atividade" writes the answer through the test build's scripted save dialog: a cancelled dialog
// writes nothing, the chosen path gets the exact JSON, a write that fails shows its toast, and a path the dialog
// did not answer is refused. Last, the rail goes back to the library and a document opens its conversation.

import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe } from "node:test";
import { STANDIN_TOKEN } from "../../../standin/server.mjs";
import { navigateInApp } from "../lib/appNavigation.mjs";
import { pageFinders } from "../lib/finders.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { signIn } from "../lib/session.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { storySteps } from "../lib/steps.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";

let standin;
let home;
let app;
let chosen;
let unwritable;

const step = storySteps("library", { app: () => app, standin: () => standin, recent: 10 });
const { texts, buttonByText } = pageFinders(() => app);

const requests = (from, method, path) =>
  standin.log.slice(from).filter((entry) => entry.method === method && entry.path.split("?")[0] === path);

/** The delete button of the library item titled `title`. */
async function deleteButtonOf(title) {
  const index = (await texts(".vn-lib-title")).indexOf(title);
  assert.ok(index >= 0, `the item "${title}" is listed`);
  return (await app.findAll(".vn-lib-item button:last-child"))[index];
}

/** Calls each [command, args] through the page's bridge; answers {ok} or {err} for each. */
function callAll(calls) {
  return app.execute(
    `return (async () => {
       const settled = [];
       for (const [cmd, args] of arguments[0]) {
         settled.push(await window.__VADIVARI_NATIVE__.invoke(cmd, args).then((ok) => ({ ok }), (err) => ({ err })));
       }
       return settled;
     })();`,
    [calls],
  );
}

before(async () => {
  standin = await startServiceStandin();
  home = createSandbox("vv-shell-library-");
  const documents = join(home.home, "Documentos");
  mkdirSync(documents, { recursive: true });
  chosen = join(documents, "a-minha-atividade.json");
  unwritable = join(home.home, "pasta-que-nao-existe", "atividade.json");
  // The scripted save dialog's answers, one per export: cancelled, the chosen file, a folder that is not there.
  const dialog = JSON.stringify([null, chosen, unwritable]);
  app = await launchApp({ sandbox: home, env: { VADIVARI_TEST_DIALOG: dialog } });
});

after(async () => {
  await app?.invoke("token_clear").catch(() => undefined);
  await app?.close();
  home?.remove();
  await standin?.close();
});

describe("the library and the profile in the real program", { timeout: 240_000 }, () => {
  step("signs in and opens the library from the chat's sidebar", async () => {
    await signIn(app);
    const from = standin.log.length;
    await app.click(await buttonByText(".vn-sidebar", "Biblioteca"));
    await waitFor(async () => (await texts(".vn-lib-item")).length === 3, { message: "three documents" });
    assert.deepEqual(await texts(".vn-lib-title"), ["Relatório anual 2025", "Notas da reunião", "Folha de custos"]);
    assert.deepEqual(await texts(".vn-lib-count"), ["3 documentos"]);
    assert.deepEqual(await texts(".vn-lib-badge, .vn-lib-badge-fail"), ["indexado", "a indexar", "falhou"]);
    const [ready] = await texts(".vn-lib-meta");
    assert.match(ready, /^2,3 MB · 48 excertos · \d{2}\/\d{2}\/\d{4}$/);
    const listed = requests(from, "GET", "/api/documents");
    assert.equal(listed.length, 1);
    assert.equal(listed[0].headers.authorization, `Bearer ${STANDIN_TOKEN}`);
  });

  step("deletes a document with two presses", async () => {
    const from = standin.log.length;
    const button = await deleteButtonOf("Notas da reunião");
    await app.click(button);
    assert.equal((await app.text(button)).trim(), "Apagar mesmo?");
    assert.equal(requests(from, "DELETE", "/api/documents").length, 0, "the first press only arms");
    await app.click(button);
    await waitFor(async () => (await texts(".vn-lib-item")).length === 2, { message: "the item to go" });
    assert.deepEqual(await texts(".vn-lib-title"), ["Relatório anual 2025", "Folha de custos"]);
    assert.deepEqual(await texts(".vn-lib-count"), ["2 documentos"]);
    const sent = requests(from, "DELETE", "/api/documents");
    assert.equal(sent.length, 1);
    assert.deepEqual(JSON.parse(sent[0].body), { id: "doc-notas" });
    assert.equal(sent[0].headers["content-type"], "application/json");
    assert.deepEqual(
      standin.store.documents.map((entry) => entry.id),
      ["doc-relatorio", "doc-custos"],
    );
    await app.screenshot("library-after-delete");
  });

  step("opens the profile with the year of activity", async () => {
    const from = standin.log.length;
    assert.equal(await navigateInApp(app, "/profile"), true);
    await app.waitForElement(".vn-profile-heatmap", { timeoutMs: 15_000 });
    const [asked] = requests(from, "GET", "/api/profile/activity");
    assert.ok(asked, "the page asked for the activity");
    const zone = new URL(asked.path, standin.url).searchParams.get("timeZone");
    assert.ok(zone, "with the browser's zone");
    const days = await app.execute(
      `return Array.from(document.querySelectorAll(".vn-profile-day"), (day) => [day.getAttribute("aria-label"), day.className]);`,
    );
    assert.equal(days.length, 365);
    const today = new Intl.DateTimeFormat("en-CA", { timeZone: zone }).format(new Date());
    assert.ok(days.at(-1)[0].startsWith(`${today}: `), `the last day is today: ${days.at(-1)[0]}`);
    const levels = new Set(days.map(([, className]) => className));
    assert.ok(levels.has("vn-profile-day level-0") && levels.has("vn-profile-day level-4"), [...levels].join(", "));
    assert.deepEqual(await texts(".vn-profile-name h1"), ["Ana Teste"]);
    assert.deepEqual(await texts(".vn-profile .vn-profile-avatar"), ["AT"]);
    const [note] = await texts(".vn-profile-chart-note");
    assert.match(note, /^\d+ dias ativos no histórico registado$/);
    await app.screenshot("profile-activity");
  });

  step("exports nothing when the dialog is cancelled, and the exact answer to the chosen path", async () => {
    const exportButton = await buttonByText(".vn-profile-footer", "Exportar atividade");
    await app.click(exportButton);
    // The cancelled dialog: nothing is written and nothing is said.
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(existsSync(chosen), false);
    assert.deepEqual(await texts(".vn-toast"), []);

    await app.click(exportButton);
    await waitFor(() => existsSync(chosen), { message: `the export at ${chosen}` });
    const zone = await app.execute("return Intl.DateTimeFormat().resolvedOptions().timeZone;");
    const answer = await (
      await fetch(`${standin.url}/api/profile/activity?timeZone=${encodeURIComponent(zone)}`, {
        headers: { authorization: `Bearer ${STANDIN_TOKEN}` },
      })
    ).json();
    await waitFor(() => readFileSync(chosen, "utf8") === JSON.stringify(answer, null, 2), {
      message: "the whole file",
    });
    assert.deepEqual(await texts(".vn-toast"), []);
  });

  step("a write that fails shows the toast and leaves nothing behind", async () => {
    await app.click(await buttonByText(".vn-profile-footer", "Exportar atividade"));
    await waitFor(async () => (await texts(".vn-toast span")).includes("Não foi possível exportar a atividade."), {
      message: "the export's error toast",
    });
    assert.equal(existsSync(unwritable), false);
  });

  step("refuses a path the dialog did not answer, and the answered one a second time", async () => {
    const other = join(home.home, "Documentos", "outro.json");
    const data = Buffer.from("{}", "utf8").toString("base64");
    assert.deepEqual(
      await callAll([
        ["plugin:fs|write_file", { path: other, data }],
        ["plugin:fs|write_file", { path: chosen, data }],
      ]),
      [{ err: `forbidden path: ${other}` }, { err: `forbidden path: ${chosen}` }],
    );
    assert.equal(existsSync(other), false);
    assert.notEqual(readFileSync(chosen, "utf8"), "{}");
  });

  step("opens the conversation a document came from", async () => {
    await app.click(await buttonByText(".vn-app-rail", "Biblioteca"));
    await waitFor(async () => (await texts(".vn-lib-item")).length === 2, { message: "the library again" });
    const conversationId = standin.store.documents[0].conversationId;
    const from = standin.log.length;
    await app.click(await buttonByText(".vn-lib-item", "abrir conversa"));
    await waitFor(() => requests(from, "GET", `/api/conversations/${conversationId}`).length === 1, {
      message: "the conversation to load",
    });
    await app.waitForElement(".vn-composer-input", { timeoutMs: 15_000 });
  });
});
