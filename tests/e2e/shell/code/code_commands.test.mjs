// The Vorn Code commands of the real test build, called by the page through its native bridge: file access
// inside a folder approved in a pre-seeded code-roots.json, the refusals outside it, and the command runner with
// cancellation by run id.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, realpathSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { createSandbox } from "../lib/sandbox.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";

const noAccess = "O Vorn Code não tem acesso a esta pasta. Escolhe-a no seletor de pastas para a autorizar.";

let home;
let standin;
let app;
let project;
let outside;

// The layout the program itself writes: one entry per line, two spaces in, no final line feed.
function writeRoots(file, folders) {
  const entries = folders.map((folder) => `  ${JSON.stringify(folder)}`);
  writeFileSync(file, folders.length === 0 ? "[]" : `[\n${entries.join(",\n")}\n]`);
}

const byName = (entries) => [...entries].sort((a, b) => a.name.localeCompare(b.name));

before(async () => {
  home = createSandbox("vv-code-");
  // The approved folder is stored in canonical form, as the picker stores it.
  const root = realpathSync(home.root);
  project = join(root, "projeto");
  outside = join(root, "fora");
  for (const dir of [join(project, "src"), outside]) mkdirSync(dir, { recursive: true });
  writeFileSync(join(project, "README.md"), "# Projeto\nolá\n");
  writeFileSync(join(outside, "segredo.txt"), "não é do projeto\n");
  mkdirSync(home.appDataDir, { recursive: true });
  writeRoots(join(home.appDataDir, "code-roots.json"), [project]);
  standin = await startServiceStandin();
  app = await launchApp({ sandbox: home });
});

after(async () => {
  await app?.close();
  await standin?.close();
  home?.remove();
});

test("the page lists, reads and writes files in the approved folder", async () => {
  const listed = await app.invoke("code_list_dir", { root: project, path: "." });
  assert.equal(listed.ok, true, listed.error);
  assert.deepEqual(byName(listed.value), [
    { name: "README.md", is_dir: false },
    { name: "src", is_dir: true },
  ]);

  assert.deepEqual(await app.invoke("code_read_file", { root: project, path: "README.md" }), {
    ok: true,
    value: "# Projeto\nolá\n",
  });

  const contents = "escrito pela página\n";
  assert.deepEqual(await app.invoke("code_write_file", { root: project, path: "src/notas/novo.txt", contents }), {
    ok: true,
    value: null,
  });
  assert.equal(readFileSync(join(project, "src", "notas", "novo.txt"), "utf8"), contents);
  assert.deepEqual(await app.invoke("code_list_dir", { root: project, path: `${project}/src/notas` }), {
    ok: true,
    value: [{ name: "novo.txt", is_dir: false }],
  });
  assert.deepEqual(await app.invoke("code_read_file", { root: project, path: "src/notas/novo.txt" }), {
    ok: true,
    value: contents,
  });
  assert.deepEqual(await app.invoke("code_project_approved", { root: project }), { ok: true, value: true });
});

test("outside the approved folder the page is refused with the exact texts", async () => {
  const refusals = [
    [{ name: "code_list_dir", args: { root: outside, path: "." } }, noAccess],
    [{ name: "code_read_file", args: { root: outside, path: "segredo.txt" } }, noAccess],
    [{ name: "code_run_command", args: { root: outside, command: "touch correu" } }, noAccess],
    [
      { name: "code_read_file", args: { root: project, path: "../fora/segredo.txt" } },
      "caminho fora do projeto: ../fora/segredo.txt",
    ],
    [
      { name: "code_read_file", args: { root: project, path: join(outside, "segredo.txt") } },
      `caminho fora do projeto: ${join(outside, "segredo.txt")}`,
    ],
    [
      { name: "code_write_file", args: { root: project, path: "../fora/novo.txt", contents: "x" } },
      "caminho fora do projeto: ../fora/novo.txt",
    ],
  ];
  for (const [call, text] of refusals) {
    assert.deepEqual(await app.invoke(call.name, call.args), { ok: false, error: text, type: "string" }, call.name);
  }
  assert.equal(existsSync(join(outside, "novo.txt")), false);
  assert.equal(existsSync(join(outside, "correu")), false);
  assert.deepEqual(await app.invoke("code_project_approved", { root: outside }), { ok: true, value: false });
});

test("the page runs echo through the command runner", async () => {
  const answer = await app.invoke("code_run_command", { root: project, command: "echo olá do Vorn Code" });
  assert.equal(answer.ok, true, answer.error);
  assert.deepEqual(answer.value, {
    code: 0,
    stdout: "olá do Vorn Code\n",
    stderr: "",
    timedOut: false,
    cancelled: false,
  });
  // WebDriver's answer does not keep key order, so the page reads it.
  const keys = await app.executeAsync(
    `const [root, done] = arguments;
     window.__VADIVARI_NATIVE__.invoke("code_run_command", { root, command: "true" })
       .then((value) => done(Object.keys(value)), (error) => done(String(error)));`,
    [project],
  );
  assert.deepEqual(keys, ["code", "stdout", "stderr", "timedOut", "cancelled"]);
});

test("a second call with the same run id cancels a sleep 30", async () => {
  const runId = "corrida-e2e-1";
  const started = join(project, ".a-correr");
  await app.execute(
    `const [root, runId] = arguments;
     window.__corrida = null;
     window.__VADIVARI_NATIVE__.invoke("code_run_command", { root, command: "touch .a-correr; exec sleep 30", runId })
       .then((value) => { window.__corrida = { ok: true, value }; },
             (error) => { window.__corrida = { ok: false, error }; });
     return true;`,
    [project, runId],
  );
  await waitFor(() => existsSync(started), { timeoutMs: 10_000, message: "the run to start" });

  assert.deepEqual(await app.invoke("code_cancel_command", { runId }), { ok: true, value: null });
  // Well inside the sleep: a run that ignored the cancel would still be sleeping when this gives up.
  const outcome = await waitFor(() => app.execute("return window.__corrida"), {
    timeoutMs: 10_000,
    message: "the cancelled run's answer",
  });
  assert.equal(outcome.ok, true, outcome.error);
  assert.equal(outcome.value.cancelled, true);
  assert.equal(outcome.value.timedOut, false);
});
