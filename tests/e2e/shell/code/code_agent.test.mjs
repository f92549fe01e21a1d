// The Vorn Code agent in the real page of the test build: a scripted model turn from the stand-in makes the agent
// read a file, propose an edit that is approved and written to disk, run `ls` through bash, and have a blocked
// command refused without running; then glob and grep through the real runner, inside and outside Git.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, realpathSync, symlinkSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { STANDIN_TOKEN } from "../../../standin/server.mjs";
import { repoRoot } from "../lib/paths.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";
import { scriptCodeTurns } from "./lib/codeScreen.mjs";

let home;
let standin;
let app;
let project;
let outside;
let repo;
let loose;

function writeRoots(file, folders) {
  const entries = folders.map((folder) => `  ${JSON.stringify(folder)}`);
  writeFileSync(file, `[\n${entries.join(",\n")}\n]`);
}

function writeFiles(root, files) {
  for (const [path, text] of Object.entries(files)) {
    mkdirSync(join(root, path, ".."), { recursive: true });
    writeFileSync(join(root, path), text);
  }
}

/** The page module of the agent, built from the web sources with the test build's service URL. */
async function bundlePageAgent(serviceUrl) {
  const vite = await import(pathToFileURL(join(repoRoot, "web/node_modules/vite/dist/node/index.js")).href);
  const output = await vite.build({
    configFile: false,
    root: join(repoRoot, "web"),
    logLevel: "silent",
    // Library builds leave process.env alone; the page has no process.
    define: {
      __VADIVARI_SERVICE_URL__: JSON.stringify(serviceUrl),
      "process.env.NODE_ENV": JSON.stringify("production"),
    },
    build: {
      write: false,
      minify: false,
      lib: { entry: join(repoRoot, "tests/e2e/shell/code/pageAgent.mjs"), formats: ["es"], fileName: "agent" },
    },
  });
  const chunk = (Array.isArray(output) ? output[0] : output).output.find((item) => item.type === "chunk");
  return chunk.code;
}

before(async () => {
  home = createSandbox("vv-agent-");
  const root = realpathSync(home.root);
  project = join(root, "projeto");
  outside = join(root, "fora");
  repo = join(root, "repo");
  loose = join(root, "solto");
  writeFiles(project, { "README.md": "# Projeto\nolá\n", "src/main.txt": "x\n" });
  writeFiles(outside, { "segredo.txt": "não é do projeto\n" });
  // Looks like a project folder, leads out of it.
  symlinkSync(outside, join(project, "atalho"));
  const searchable = {
    ".gitignore": "node_modules/\n",
    "src/a/um.txt": "linha com agulha\n",
    "src/dois.txt": "-agulha no início\n",
    "node_modules/x/n.txt": "agulha escondida\n",
    "muitas.txt": "agulha\n".repeat(300),
  };
  writeFiles(repo, searchable);
  writeFiles(loose, searchable);
  execFileSync("git", ["init", "-q"], { cwd: repo });
  execFileSync("git", ["add", "."], { cwd: repo });
  mkdirSync(home.appDataDir, { recursive: true });
  writeRoots(join(home.appDataDir, "code-roots.json"), [project, repo, loose]);
  standin = await startServiceStandin();
  const code = await bundlePageAgent(standin.url);
  app = await launchApp({ sandbox: home });
  await app.setScriptTimeout(60_000);
  const loaded = await app.executeAsync(
    `const [code, done] = arguments;
     const url = URL.createObjectURL(new Blob([code], { type: "text/javascript" }));
     import(url).then((module) => { window.__codeAgent = module; done(true); }, (error) => done(String(error)));`,
    [code],
  );
  assert.equal(loaded, true, loaded);
});

after(async () => {
  await app?.close();
  await standin?.close();
  home?.remove();
});

const runState = () => app.execute("return window.__codeRun;");

async function nextApproval(kind) {
  const run = await waitFor(
    async () => {
      const state = await runState();
      return state.pending || state.done ? state : null;
    },
    { timeoutMs: 20_000, message: `an approval of kind ${kind}` },
  );
  assert.equal(run.done, false, `the run ended before asking: ${JSON.stringify(run.events.at(-1))}`);
  assert.equal(run.pending.request.kind, kind);
  return run.pending.request;
}

test("a scripted turn reads a file, writes an approved edit, runs ls and never runs a blocked command", async () => {
  await scriptCodeTurns(standin, [
    { text: "Vou ler o README.", toolCalls: [{ id: "t1", name: "read_file", arguments: { path: "README.md" } }] },
    {
      toolCalls: [
        { id: "t2", name: "edit_file", arguments: { path: "README.md", old_string: "olá", new_string: "olá, Vorn" } },
      ],
    },
    { toolCalls: [{ id: "t3", name: "bash", arguments: { command: "ls" } }] },
    { toolCalls: [{ id: "t4", name: "bash", arguments: { command: "cd .. && rm -rf fora" } }] },
    { text: "Feito: o README cumprimenta o Vorn." },
  ]);
  await app.execute(
    `window.__codeAgent.start({ serverUrl: arguments[0], token: arguments[1], cwd: arguments[2], prompt: "Muda o README." });`,
    [standin.url, STANDIN_TOKEN, project],
  );

  const edit = await nextApproval("edit");
  assert.equal(edit.summary, "Editar README.md");
  assert.deepEqual(edit.patch, { caminho: "README.md", antes: "# Projeto\nolá\n", depois: "# Projeto\nolá, Vorn\n" });
  assert.equal(readFileSync(join(project, "README.md"), "utf8"), "# Projeto\nolá\n", "nothing written before approval");
  await app.execute("window.__codeAgent.decide(true);");

  const ls = await nextApproval("bash");
  assert.deepEqual(ls, { kind: "bash", summary: "ls" });
  assert.equal(readFileSync(join(project, "README.md"), "utf8"), "# Projeto\nolá, Vorn\n");
  await app.execute("window.__codeAgent.decide(true);");

  const run = await waitFor(
    async () => {
      const state = await runState();
      return state.done ? state : null;
    },
    { timeoutMs: 30_000, message: "the end of the run" },
  );
  assert.deepEqual(run.events.at(-1), { type: "turn-end" });
  const results = Object.fromEntries(
    run.events.filter((event) => event.type === "tool-end").map((event) => [event.callId, event.result]),
  );
  assert.deepEqual(results.t1, { output: "1\t# Projeto\n2\tolá\n3\t" });
  assert.deepEqual(results.t2, { output: "Editado README.md." });
  assert.deepEqual(results.t3, { output: "README.md\natalho\nsrc\n[exit 0]" });
  assert.deepEqual(results.t4, {
    output: "Comando bloqueado por segurança: remoção recursiva fora do projeto (fora).",
    isError: true,
  });
  // Two questions only: the blocked command was never put to the user, and it never ran.
  assert.deepEqual(
    run.asked.map((request) => request.kind),
    ["edit", "bash"],
  );
  assert.ok(existsSync(join(outside, "segredo.txt")));
  assert.deepEqual(run.patches, ["README.md"]);

  const { requests } = await (await fetch(`${standin.url}/__standin/code/turns`)).json();
  assert.equal(requests.length, 5);
  const [system] = requests[0].messages;
  assert.equal(system.role, "system");
  assert.match(system.content, new RegExp(`- Diretório de trabalho: ${project}\n- Sistema: Linux\n`));
  assert.deepEqual(
    requests[4].messages.filter((message) => message.role === "tool").map((message) => message.tool_call_id),
    ["t1", "t2", "t3", "t4"],
  );
});

const tool = (name, args, cwd) =>
  app.executeAsync(
    `const [name, args, cwd, done] = arguments;
     window.__codeAgent.runTool(name, args, cwd).then(done, (error) => done({ thrown: String(error) }));`,
    [name, args, cwd],
  );

for (const [label, folder] of [
  ["inside Git", () => repo],
  ["outside Git", () => loose],
]) {
  test(`glob and grep through the real runner ${label}`, async () => {
    const cwd = folder();
    const globbed = await tool("glob", { pattern: "src/**/*.txt" }, cwd);
    assert.deepEqual(globbed, { output: "./src/a/um.txt" });

    const dashed = await tool("grep", { pattern: "-agulha", path: "src" }, cwd);
    assert.deepEqual(dashed, { output: "src/dois.txt:1:-agulha no início" });

    const all = await tool("grep", { pattern: "agulha" }, cwd);
    const lines = all.output.split("\n");
    // A search cut off at 100 lines is a success: the other search must not add its own lines.
    assert.equal(lines.length, 100);
    assert.ok(
      lines.every((line) => !line.includes("node_modules")),
      "node_modules is skipped",
    );

    assert.deepEqual(await tool("grep", { pattern: "x", path: "../fora" }, cwd), {
      output: "Erro: caminho fora do projeto: ../fora",
      isError: true,
    });
  });
}

test("a link out of the project is refused by the shell: nothing outside is read or written", async () => {
  const read = await tool("read_file", { path: "atalho/segredo.txt" }, project);
  assert.equal(read.isError, true);
  assert.equal(read.output, `Erro a ler: caminho fora do projeto: ${join(project, "atalho/segredo.txt")}`);
  const listed = await tool("list_dir", { path: "atalho" }, project);
  assert.equal(listed.output, `Erro: caminho fora do projeto: ${join(project, "atalho")}`);
});
