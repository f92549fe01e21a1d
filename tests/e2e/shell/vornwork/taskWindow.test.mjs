// The task-browser commands in the real program: from the main window, work_start opens a titled task window
// that the window manager lists, the session refuses a second start and unknown moves, and work_stop ends it
// and hides the window. Pages of public sites are not reachable here, so nothing is observed.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { createSandbox } from "../lib/sandbox.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";

const TITLE = "VornWork · Browser da tarefa";

let home;
let app;

async function taskWindowsShown() {
  const { stdout } = await promisify(execFile)("wmctrl", ["-l"], { timeout: 10_000 });
  return stdout.split("\n").filter((row) => row.endsWith(TITLE)).length;
}

async function invokeAll(calls) {
  return app.execute(
    `const native = window.__VADIVARI_NATIVE__;
     const answers = [];
     for (const [name, args] of arguments[0]) {
       const id = answers.find((a) => typeof a.ok === "string" && a.ok.startsWith("work-"))?.ok;
       const filled = JSON.parse(JSON.stringify(args).replaceAll('"$id"', JSON.stringify(id ?? null)));
       answers.push(await native.invoke(name, filled).then((ok) => ({ ok }), (err) => ({ err })));
     }
     return answers;`,
    [calls],
  );
}

before(async () => {
  home = createSandbox("vv-work-");
  app = await launchApp({ sandbox: home, waitForPage: false });
});

after(async () => {
  await app?.close();
  home?.remove();
});

test("work_start opens one task window and work_stop hides it again", async () => {
  const [started, again, refusedStart, forward, prepare] = await invokeAll([
    ["work_start", { url: "https://LOJA.example:443/", sites: ["https://outro.example/a"] }],
    ["work_start", { url: "https://loja.example/", sites: [] }],
    ["work_start", { url: "https://127.1/", sites: [] }],
    ["work_navigate", { id: "$id", kind: "forward" }],
    ["work_prepare", { id: "$id", action: "click", target: 0 }],
  ]);
  assert.match(started.ok, /^work-\d+$/);
  assert.deepEqual(again, { err: "Termina a sessão anterior primeiro." });
  assert.deepEqual(refusedStart, { err: "Usa um site público HTTPS, sem credenciais ou portas alternativas." });
  assert.deepEqual(forward, { err: "Ação não suportada." });
  assert.deepEqual(prepare, { err: "Observa a página antes de agir." });
  await waitFor(async () => (await taskWindowsShown()) === 1, { message: "the task window is listed" });

  const [stopped, observed] = await invokeAll([
    ["work_stop", { id: null }],
    ["work_observe", { id: started.ok }],
  ]);
  assert.deepEqual(stopped, { ok: null });
  assert.deepEqual(observed, { err: "Sessão terminada." });
  await waitFor(async () => (await taskWindowsShown()) === 0, { message: "the task window is hidden" });
});
