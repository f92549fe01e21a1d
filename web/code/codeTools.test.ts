import { afterEach, describe, expect, it, vi } from "vitest";
import type { AgentTool, ConfirmRequest, ToolContext } from "./agentTypes";
import { buildCodeTools } from "./buildCodeTools";
import { revertFile } from "./fileTools";
import { runCommand } from "./runCommand";
import { fakeProject, projectRoot, type FakeProject } from "./testing/fakeProject";

let project: FakeProject;
afterEach(() => project.bridge.uninstall());

function setUp(files: Record<string, string> = {}) {
  project = fakeProject(files);
  return project;
}

type Asked = ConfirmRequest[];
function ctxFor(answer = true, controller = new AbortController()): ToolContext & { asked: Asked } {
  const asked: Asked = [];
  return {
    cwd: projectRoot,
    signal: controller.signal,
    asked,
    confirm: (request) => {
      asked.push(request);
      return Promise.resolve(answer);
    },
  };
}

function tool(name: string, onPatch?: (request: ConfirmRequest) => void): AgentTool {
  const found = buildCodeTools(onPatch).find((candidate) => candidate.name === name);
  if (!found) throw new Error(name);
  return found;
}

const run = (name: string, args: Record<string, unknown>, ctx = ctxFor()) => tool(name).run(args, ctx);
const nativeCalls = () => project.bridge.calls.filter((entry) => entry.cmd.startsWith("code_"));

describe("buildCodeTools", () => {
  it("offers the nine tools in order, the first six read-only, each with an object schema", () => {
    setUp();
    const tools = buildCodeTools();
    expect(tools.map((t) => [t.name, t.readOnly])).toEqual([
      ["read_file", true],
      ["list_dir", true],
      ["glob", true],
      ["grep", true],
      ["fetch_url", true],
      ["update_plan", true],
      ["edit_file", false],
      ["write_file", false],
      ["bash", false],
    ]);
    for (const t of tools)
      expect(t.parameters).toMatchObject({ type: "object", properties: expect.any(Object) as unknown });
  });
});

describe("read_file", () => {
  const ten = Array.from({ length: 20 }, (_, i) => `l${i + 1}`).join("\n");
  it.each<[string, Record<string, unknown>, string]>([
    ["offset and limit", { path: "a.txt", offset: 10, limit: 5 }, "10\tl10\n11\tl11\n12\tl12\n13\tl13\n14\tl14"],
    ["numbers as text", { path: "a.txt", offset: "19", limit: "0" }, "19\tl19\n20\tl20"],
    ["an offset past the end", { path: "a.txt", offset: 99 }, "(ficheiro vazio)"],
    ["an empty file", { path: "vazio.txt" }, "1\t"],
    ["carriage returns kept", { path: "crlf.txt" }, "1\ta\r\n2\tb"],
  ])("%s", async (_name, args, output) => {
    setUp({ "a.txt": ten, "vazio.txt": "", "crlf.txt": "a\r\nb" });
    expect(await run("read_file", args)).toEqual({ output });
    expect(project.callsOf("code_read_file")[0]).toEqual({
      root: projectRoot,
      path: `${projectRoot}/${String(args.path)}`,
    });
  });

  it("reads at most 2000 lines without a limit", async () => {
    setUp({ "longo.txt": "x\n".repeat(3000) });
    const { output } = await run("read_file", { path: "longo.txt" });
    expect(output.split("\n")).toHaveLength(2000);
  });

  it.each<[Record<string, unknown>, string]>([
    [{ path: "falta.txt" }, "Erro a ler: No such file or directory (os error 2)"],
    [{ path: "../fora/segredo" }, "Erro a ler: caminho fora do projeto: ../fora/segredo"],
    [{ path: "/etc/passwd" }, "Erro a ler: caminho fora do projeto: /etc/passwd"],
    [{ path: "a\0b" }, "Erro a ler: Caminho inválido."],
  ])("refuses %j", async (args, output) => {
    setUp();
    expect(await run("read_file", args)).toEqual({ output, isError: true });
    // Only the missing file got as far as the shell.
    expect(nativeCalls()).toHaveLength(String(args.path) === "falta.txt" ? 1 : 0);
  });
});

describe("list_dir", () => {
  it("hides dot entries and node_modules, marks folders and sorts by code units", async () => {
    setUp({ ".git/HEAD": "", "node_modules/x/i.js": "", "src/a.ts": "", "README.md": "", "b.txt": "", "Zeta.md": "" });
    expect(await run("list_dir", { path: "" })).toEqual({ output: "README.md\nZeta.md\nb.txt\nsrc/" });
    expect(project.callsOf("code_list_dir")[0]).toEqual({ root: projectRoot, path: projectRoot });
  });

  it.each<[Record<string, unknown>, string, boolean]>([
    [{ path: "só-ocultos" }, "(vazio)", false],
    [{ path: "nada" }, "Erro: No such file or directory (os error 2)", true],
    [{ path: "../.." }, "Erro: caminho fora do projeto: ../..", true],
  ])("%j answers %j", async (args, output, isError) => {
    setUp({ "só-ocultos/.env": "x" });
    expect(await run("list_dir", args)).toEqual(isError ? { output, isError } : { output });
  });
});

describe("glob and grep", () => {
  it("glob runs one find line, trims its output, and says when nothing matched", async () => {
    setUp().runs.push({ stdout: "./src/a/b.ts\n./src/c/d.ts\n", code: 1 }, { stdout: "  \n" });
    expect(await run("glob", { pattern: "src/**/*.ts" })).toEqual({ output: "./src/a/b.ts\n./src/c/d.ts" });
    expect(project.commands[0]?.command).toBe(
      "find . -type f -not -path '*/node_modules/*' -not -path '*/.git/*' -not -path '*/.next/*' -path './src/*/*.ts' 2>/dev/null | head -300",
    );
    expect(project.commands[0]?.timeoutMs).toBe(120_000);
    expect(await run("glob", { pattern: "*.md" })).toEqual({ output: "(sem correspondências)" });
    project.runs.splice(0, project.runs.length, "Instala o bash e volta a abrir o Vorn Code para executar comandos.");
    expect(await run("glob", { pattern: "x" })).toEqual({
      output: "Erro: Instala o bash e volta a abrir o Vorn Code para executar comandos.",
      isError: true,
    });
  });

  it("grep puts the pattern after -- in both searches, so a leading - is never an option", async () => {
    setUp().runs.push({ stdout: "src/a.ts:3:x\n" });
    expect(await run("grep", { pattern: "-f /home/u/.ssh/id_rsa", path: "src" })).toEqual({ output: "src/a.ts:3:x" });
    const line = project.commands[0]?.command ?? "";
    expect(line).toBe(
      "git grep -nI -E -- '-f /home/u/.ssh/id_rsa' -- 'src' 2>/dev/null | head -100; s=${PIPESTATUS[0]}; " +
        'if [ "$s" -ne 0 ] && [ "$s" -ne 141 ]; then grep -rnI -E --exclude-dir=node_modules --exclude-dir=.git ' +
        "-- '-f /home/u/.ssh/id_rsa' 'src' 2>/dev/null | head -100; fi",
    );
  });

  it.each<[Record<string, unknown>, string]>([
    [{ pattern: "x", path: "../other" }, "Erro: caminho fora do projeto: ../other"],
    [{ pattern: "x", path: "/etc" }, "Erro: caminho fora do projeto: /etc"],
  ])("grep refuses %j before running anything", async (args, output) => {
    setUp();
    expect(await run("grep", args)).toEqual({ output, isError: true });
    expect(project.commands).toHaveLength(0);
  });

  it("grep searches the whole project as '.' and says when nothing matched", async () => {
    setUp();
    expect(await run("grep", { pattern: "nada" })).toEqual({ output: "(sem correspondências)" });
    expect(project.commands[0]?.command).toContain("-- 'nada' -- '.' 2>/dev/null");
  });
});

describe("update_plan", () => {
  it.each<[unknown, string, boolean]>([
    [
      [
        { content: "Ler", status: "completed" },
        { content: " Mudar ", status: "in_progress" },
        { content: "Testar", status: "done" },
      ],
      "Plano atualizado (1/3 feitas):\n[x] Ler\n[~] Mudar\n[ ] Testar",
      false,
    ],
    [[{ content: "  ", status: "pending" }], "lista de tarefas vazia", true],
    ["não é lista", "lista de tarefas vazia", true],
  ])("%j", async (todos, output, isError) => {
    setUp();
    expect(await run("update_plan", { todos })).toEqual(isError ? { output, isError } : { output });
  });
});

describe("edit_file", () => {
  it("asks with the summary, a cut preview and the patch, then writes the literal replacement", async () => {
    setUp({ "src/a.ts": "const a = 1;\nconst b = 2;\n" });
    const ctx = ctxFor();
    const result = await tool("edit_file").run(
      { path: "src/a.ts", old_string: "const b = 2;", new_string: `const b = "$&$$";${"y".repeat(500)}` },
      ctx,
    );
    expect(result).toEqual({ output: "Editado src/a.ts." });
    const after = `const a = 1;\nconst b = "$&$$";${"y".repeat(500)}\n`;
    expect(project.files.get(`${projectRoot}/src/a.ts`)).toBe(after);
    expect(ctx.asked).toEqual([
      {
        kind: "edit",
        summary: "Editar src/a.ts",
        detail: `- const b = 2;\n+ ${`const b = "$&$$";${"y".repeat(500)}`.slice(0, 400)}`,
        patch: { caminho: "src/a.ts", antes: "const a = 1;\nconst b = 2;\n", depois: after },
      },
    ]);
  });

  it.each<[string, Record<string, unknown>, string]>([
    ["twice", { path: "a.txt", old_string: "x", new_string: "y" }, "old_string aparece 2× — torna-o único."],
    ["not at all", { path: "a.txt", old_string: "z", new_string: "y" }, "old_string não encontrado no ficheiro."],
    ["empty", { path: "a.txt", old_string: "", new_string: "y" }, "old_string não pode estar vazio."],
    [
      "missing file",
      { path: "b.txt", old_string: "x", new_string: "y" },
      "Erro a editar: No such file or directory (os error 2)",
    ],
    [
      "outside",
      { path: "../a.txt", old_string: "x", new_string: "y" },
      "Erro a editar: caminho fora do projeto: ../a.txt",
    ],
    ["arguments missing", {}, "old_string não pode estar vazio."],
  ])("an old text found %s asks nothing and writes nothing", async (_name, args, output) => {
    setUp({ "a.txt": "x x" });
    const ctx = ctxFor();
    expect(await tool("edit_file").run(args, ctx)).toEqual({ output, isError: true });
    expect(ctx.asked).toEqual([]);
    expect(project.callsOf("code_write_file")).toEqual([]);
  });

  it("a refusal writes nothing; a failed write says so", async () => {
    setUp({ "a.txt": "x", "so-leitura.txt": "x" });
    expect(await tool("edit_file").run({ path: "a.txt", old_string: "x", new_string: "y" }, ctxFor(false))).toEqual({
      output: "Cancelado pelo utilizador.",
      isError: true,
    });
    expect(project.files.get(`${projectRoot}/a.txt`)).toBe("x");
    expect(await run("edit_file", { path: "so-leitura.txt", old_string: "x", new_string: "y" })).toEqual({
      output: "Erro a editar: Permission denied (os error 13)",
      isError: true,
    });
  });
});

describe("write_file and revertFile", () => {
  it.each<[string, Record<string, string>, string]>([
    ["a new file", {}, "Criar novo/b.txt"],
    ["an existing empty file", { "novo/b.txt": "" }, "Criar novo/b.txt"],
    ["an existing file", { "novo/b.txt": "antes" }, "Escrever novo/b.txt"],
  ])("writing %s asks %j", async (_name, files, summary) => {
    setUp(files);
    const ctx = ctxFor();
    const content = "z".repeat(2500);
    expect(await tool("write_file").run({ path: "novo/b.txt", content }, ctx)).toEqual({
      output: "Escrito novo/b.txt.",
    });
    expect(ctx.asked).toEqual([
      {
        kind: "write",
        summary,
        detail: "z".repeat(2000),
        patch: { caminho: "novo/b.txt", antes: files["novo/b.txt"] ?? "", depois: content },
      },
    ]);
    expect(project.files.get(`${projectRoot}/novo/b.txt`)).toBe(content);
  });

  it("a refused write or one outside the project writes nothing", async () => {
    setUp();
    expect(await tool("write_file").run({ path: "x", content: "a" }, ctxFor(false))).toEqual({
      output: "Cancelado pelo utilizador.",
      isError: true,
    });
    expect(await run("write_file", { path: "/tmp/x", content: "a" })).toEqual({
      output: "Erro a escrever: caminho fora do projeto: /tmp/x",
      isError: true,
    });
    expect(project.callsOf("code_write_file")).toEqual([]);
  });

  it("revertFile writes the text back only while the file still holds the change", async () => {
    setUp({ "a.txt": "depois" });
    const path = `${projectRoot}/a.txt`;
    await revertFile(projectRoot, path, "", "depois");
    expect(project.files.get(path)).toBe("");
    project.files.set(path, "outra coisa");
    await expect(revertFile(projectRoot, path, "antes", "depois")).rejects.toThrow(
      "O ficheiro foi alterado entretanto. Revê as diferenças antes de desfazer.",
    );
    expect(project.files.get(path)).toBe("outra coisa");
    await expect(revertFile(projectRoot, `${projectRoot}/falta`, "a", "b")).rejects.toThrow("(os error 2)");
  });

  it("onPatch hears of a change only once it was allowed and written", async () => {
    setUp({ "a.txt": "x", "so-leitura.txt": "x" });
    const heard = vi.fn<(request: ConfirmRequest) => void>();
    await tool("edit_file", heard).run({ path: "a.txt", old_string: "x", new_string: "y" }, ctxFor());
    await tool("write_file", heard).run({ path: "b.txt", content: "b" }, ctxFor(false));
    await tool("write_file", heard).run({ path: "so-leitura.txt", content: "b" }, ctxFor());
    expect(heard.mock.calls.map(([request]) => request.patch?.caminho)).toEqual(["a.txt"]);
  });
});

describe("bash", () => {
  it.each<[string, Record<string, unknown>, string]>([
    ["blank", { command: "   " }, "comando vazio"],
    ["missing", {}, "comando vazio"],
    ["destructive", { command: "mkfs.ext4 /dev/sdb1" }, "Comando bloqueado por segurança: destrutivo."],
    [
      "outside removal",
      { command: "cd .. && rm -rf other" },
      "Comando bloqueado por segurança: remoção recursiva fora do projeto (other).",
    ],
  ])("a %s command is refused without asking or running", async (_name, args, output) => {
    setUp();
    const ctx = ctxFor();
    expect(await tool("bash").run(args, ctx)).toEqual({ output, isError: true });
    expect(ctx.asked).toEqual([]);
    expect(project.commands).toEqual([]);
  });

  it("asks with the trimmed command and runs nothing when refused", async () => {
    setUp();
    const ctx = ctxFor(false);
    expect(await tool("bash").run({ command: "  npm test " }, ctx)).toEqual({
      output: "Cancelado pelo utilizador.",
      isError: true,
    });
    expect(ctx.asked).toEqual([{ kind: "bash", summary: "npm test" }]);
    expect(project.commands).toEqual([]);
  });

  it.each<[string, Record<string, unknown>, string, boolean]>([
    ["output and errors", { stdout: "a\n", stderr: "b\n" }, "a\n\nb\n[exit 0]", false],
    ["nothing", {}, "(sem saída)\n[exit 0]", false],
    ["a failing code", { stderr: "falhou", code: 2 }, "falhou\n[exit 2]", true],
    ["a time-out", { stdout: "meio", code: 1, timedOut: true }, "meio\n[terminado: timeout]\n[exit 1]", true],
    ["a cancellation", { code: 1, cancelled: true }, "(sem saída)\n[terminado: cancelado]\n[exit 1]", true],
  ])("reports %s", async (_name, out, output, isError) => {
    setUp().runs.push(out);
    expect(await run("bash", { command: "make" })).toEqual(isError ? { output, isError } : { output });
  });

  it("keeps the last 60,000 characters of a long output", async () => {
    setUp().runs.push({ stdout: `${"a".repeat(10_000)}${"b".repeat(60_000)}` });
    const { output } = await run("bash", { command: "cat grande" });
    expect(output).toBe(`${"b".repeat(60_000)}\n[exit 0]`);
  });

  it.each<[unknown, number]>([
    [undefined, 120_000],
    [0, 120_000],
    ["abc", 120_000],
    [10, 1_000],
    [5_000.6, 5_001],
    [9_999_999, 600_000],
  ])("a timeout_ms of %j reaches the shell as %i", async (timeout, sent) => {
    setUp();
    await run("bash", { command: "ls", timeout_ms: timeout });
    expect(project.commands[0]?.timeoutMs).toBe(sent);
  });

  it("a runner failure is named", async () => {
    setUp().runs.push("Comando inválido.");
    expect(await run("bash", { command: "ls" })).toEqual({
      output: "Erro ao executar: Comando inválido.",
      isError: true,
    });
  });
});

describe("runCommand", () => {
  it("answers a cancelled run without calling the shell when the signal is already aborted", async () => {
    setUp();
    const controller = new AbortController();
    controller.abort();
    expect(await runCommand(projectRoot, "ls", controller.signal)).toEqual({
      code: -1,
      stdout: "",
      stderr: "",
      cancelled: true,
    });
    expect(nativeCalls()).toEqual([]);
  });

  it("cancels its own run id once when the signal aborts, and gives every run its own id", async () => {
    setUp();
    let finish: (out: { code: number; stdout: string; stderr: string; cancelled: boolean }) => void = () => undefined;
    project.runs.push(() => new Promise((resolve) => (finish = resolve)));
    const controller = new AbortController();
    const running = runCommand(projectRoot, "sleep 30", controller.signal);
    await vi.waitFor(() => expect(project.commands).toHaveLength(1));
    controller.abort();
    controller.abort();
    finish({ code: 1, stdout: "", stderr: "", cancelled: true });
    expect((await running).cancelled).toBe(true);
    const runId = project.commands[0]?.runId;
    expect(project.callsOf("code_cancel_command")).toEqual([{ runId }]);
    project.runs.splice(0, project.runs.length, {});
    await runCommand(projectRoot, "ls");
    expect(project.commands[1]?.runId).not.toBe(runId);
  });
});
