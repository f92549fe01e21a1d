import { afterEach, describe, expect, it } from "vitest";
import type { AgentTool, ToolContext, TurnChunk, TurnModel, TurnRequest } from "./agentTypes";
import { buildCodeTools } from "./buildCodeTools";
import {
  createSpawnAgentsTool,
  createTaskTool,
  createVerifyTool,
  runSubAgent,
  runWithConcurrency,
  type SubAgentOptions,
  type SubAgentProgress,
} from "./subAgents";
import { subAgentBaseSystem } from "./subAgentTexts";
import { subAgentTypes } from "./subAgentTypes";
import { fakeProject, projectRoot, type FakeProject } from "./testing/fakeProject";

type Reply = {
  text?: string;
  calls?: Array<{ name: string; args?: Record<string, unknown> }>;
  usage?: [number, number];
};

/** A model that answers by the sub-agent's prompt and by how many turns that conversation has had. */
function promptModel(answer: (prompt: string, step: number, request: TurnRequest) => Reply | Promise<Reply>) {
  const requests: TurnRequest[] = [];
  const model: TurnModel = {
    async *turn(request): AsyncGenerator<TurnChunk> {
      requests.push({ ...request, messages: [...request.messages] });
      const first = request.messages[0];
      const prompt = first?.role === "user" ? first.content : "";
      const step = request.messages.filter((message) => message.role === "assistant").length;
      const reply = await answer(prompt, step, request);
      if (reply.text) yield { type: "text", text: reply.text };
      if (reply.usage) yield { type: "usage", inputTokens: reply.usage[0], outputTokens: reply.usage[1] };
      for (const [i, call] of (reply.calls ?? []).entries()) {
        yield { type: "tool-call", call: { id: `${step}-${i}`, name: call.name, args: call.args ?? {} } };
      }
    },
  };
  return { model, requests };
}

let project: FakeProject | undefined;
afterEach(() => project?.bridge.uninstall());

function setUp(model: TurnModel, extra: Partial<SubAgentOptions> = {}) {
  const progress: SubAgentProgress[] = [];
  const controls: Array<[string, (() => void) | undefined]> = [];
  const options: SubAgentOptions = {
    model,
    tools: buildCodeTools(),
    agents: subAgentTypes,
    onProgress: (p) => progress.push(p),
    onControl: (id, stop) => controls.push([id, stop]),
    ...extra,
  };
  const labels: string[] = [];
  const controller = new AbortController();
  const ctx: ToolContext = {
    cwd: projectRoot,
    signal: controller.signal,
    confirm: () => Promise.reject(new Error("a sub-agent never asks the user")),
    report: (label) => labels.push(label),
  };
  return { options, ctx, progress, controls, labels, controller };
}

const tool = (tools: AgentTool, args: Record<string, unknown>, ctx: ToolContext) => tools.run(args, ctx);

describe("runSubAgent and task", () => {
  it.each<[string, Record<string, unknown>, string]>([
    ["a blank prompt", { prompt: "  " }, "falta o prompt."],
    ["a missing prompt", {}, "falta o prompt."],
    [
      "an unknown type",
      { prompt: "x", subagent_type: "docs" },
      "subagente 'docs' não existe. Tipos: research, review, tests.",
    ],
  ])("%s is refused and reports nothing", async (_name, args, output) => {
    const { options, ctx, progress } = setUp(promptModel(() => ({ text: "x" })).model, { budget: { remaining: 1 } });
    expect(await tool(createTaskTool(options), args, ctx)).toEqual({ output, isError: true });
    expect(progress).toEqual([]);
    expect(options.budget?.remaining).toBe(1);
  });

  it("runs read-only tools only, keeps the text after the last tool call and reports its progress", async () => {
    project = fakeProject({ "README.md": "# Olá" });
    const { model, requests } = promptModel((_prompt, step) =>
      step === 0
        ? { text: "vou ler", usage: [10, 2], calls: [{ name: "read_file", args: { path: "README.md" } }] }
        : { text: "  O README saúda.  ", usage: [20, 5] },
    );
    const { options, ctx, progress, controls } = setUp(model);
    const description = "d".repeat(130);
    const result = await tool(
      createTaskTool(options),
      { prompt: "Lê o README", description, subagent_type: "research" },
      ctx,
    );
    expect(result).toEqual({ output: "O README saúda." });
    expect(requests[0]?.system).toBe(subAgentTypes[0]?.system);
    expect(requests[0]?.tools.map((t) => t.name)).toEqual([
      "read_file",
      "list_dir",
      "glob",
      "grep",
      "fetch_url",
      "update_plan",
    ]);
    expect(progress.map((p) => [p.status, p.tool, p.inputTokens])).toEqual([
      ["running", undefined, 0],
      ["running", undefined, 10],
      ["running", "read_file", 10],
      ["running", undefined, 30],
      ["completed", undefined, 30],
    ]);
    const last = progress.at(-1);
    expect(last).toMatchObject({ title: "d".repeat(120), output: "O README saúda.", outputTokens: 7 });
    expect(last && "tool" in last).toBe(false);
    expect(controls.map(([id, stop]) => [id === last?.id, typeof stop])).toEqual([
      [true, "function"],
      [true, "undefined"],
    ]);
  });

  it("a sub-agent's fetch outside the allow-list is refused inside it, without asking the user", async () => {
    const { model, requests } = promptModel((_prompt, step) =>
      step === 0 ? { calls: [{ name: "fetch_url", args: { url: "https://fora.test/x" } }] } : {},
    );
    const { options, ctx } = setUp(model);
    expect(await runSubAgent(options, ctx, { prompt: "vai buscar" })).toEqual({
      output: "(o subagente terminou sem texto final)",
    });
    expect(requests[1]?.messages.at(-1)).toMatchObject({
      role: "tool",
      content: "Cancelado pelo utilizador.",
      isError: true,
    });
    expect(requests[0]?.system).toBe(subAgentBaseSystem);
  });

  it.each<[string, (controller: AbortController) => TurnModel, string, SubAgentProgress["status"]]>([
    [
      "a failed turn",
      () => promptModel(() => Promise.reject(new Error("sem modelo"))).model,
      "Falhou: sem modelo",
      "failed",
    ],
    [
      "the run being stopped",
      (controller) =>
        promptModel(() => {
          controller.abort();
          return Promise.reject(new DOMException("Aborted", "AbortError"));
        }).model,
      "Cancelado.",
      "cancelled",
    ],
  ])("%s ends the sub-agent as an error", async (_name, makeModel, output, status) => {
    const holder = new AbortController();
    const { options, ctx, progress } = setUp(makeModel(holder));
    const result = await runSubAgent(options, { ...ctx, signal: holder.signal }, { prompt: "x" });
    expect(result).toEqual({ output, isError: true });
    expect(progress.at(-1)).toMatchObject({ status, output });
  });

  it("an already stopped run and a spent budget start nothing", async () => {
    const { model, requests } = promptModel(() => ({ text: "x" }));
    const { options, ctx, controller, progress } = setUp(model, { budget: { remaining: 0 } });
    expect(await runSubAgent(options, ctx, { prompt: "x" })).toEqual({
      output: "Limite de agentes deste pedido atingido. Continua com os resultados disponíveis.",
      isError: true,
    });
    controller.abort();
    expect(await runSubAgent({ ...options, budget: { remaining: 3 } }, ctx, { prompt: "x" })).toEqual({
      output: "Cancelado.",
      isError: true,
    });
    expect(requests).toEqual([]);
    expect(progress).toEqual([]);
  });
});

describe("spawn_agents", () => {
  const agents = (n: number) =>
    Array.from({ length: n }, (_, i) => ({ description: `parte ${i + 1}`, prompt: `p${i + 1}` }));

  it("runs the first max agents, keeps their order and says what it cut", async () => {
    const { model } = promptModel((prompt) => ({ text: `feito ${prompt}` }));
    const { options, ctx, labels } = setUp(model, { max: 6, maxConcurrent: 4 });
    const result = await tool(createSpawnAgentsTool(options), { agents: agents(8) }, ctx);
    const sections = Array.from({ length: 6 }, (_, i) => `## ${i + 1}. parte ${i + 1}\nfeito p${i + 1}`);
    expect(result).toEqual({
      output: `6 agentes correram em paralelo.\n\n${sections.join("\n\n")}\n\n(limitei aos primeiros 6 de 8.)`,
    });
    expect(labels[0]).toBe("⇶ 0/6 agentes…");
    expect(labels.at(-1)).toBe("⇶ 6/6 agentes concluídos");
    expect(labels).toHaveLength(7);
  });

  it.each<[unknown, string]>([
    [[{ prompt: " " }, "texto", { description: "sem prompt" }], "spawn_agents: dá pelo menos um agente com prompt."],
    ["não é lista", "spawn_agents: dá pelo menos um agente com prompt."],
  ])("%j is refused", async (given, output) => {
    const { options, ctx } = setUp(promptModel(() => ({ text: "x" })).model);
    expect(await tool(createSpawnAgentsTool(options), { agents: given }, ctx)).toEqual({ output, isError: true });
  });

  it("after a verify of three, a budget of six lets three of four agents run; the fourth holds the budget text", async () => {
    const { model } = promptModel((prompt) => ({
      text: prompt.startsWith("Afirmação") ? "VEREDITO: confirmada" : "ok",
    }));
    const { options, ctx } = setUp(model, { budget: { remaining: 6 }, maxConcurrent: 1 });
    await tool(createVerifyTool(options), { claim: "x" }, ctx);
    const result = await tool(
      createSpawnAgentsTool(options),
      { agents: [{ prompt: "a" }, { prompt: "b" }, { prompt: "c" }, { prompt: "d" }] },
      ctx,
    );
    expect(result.isError).toBeUndefined();
    expect(result.output).toContain("4 agentes correram em paralelo (1 com erro).");
    expect(result.output).toContain(
      "## 4. agente 4 (erro)\nLimite de agentes deste pedido atingido. Continua com os resultados disponíveis.",
    );
    expect(options.budget?.remaining).toBe(0);
  });

  it("is an error only when every agent failed", async () => {
    const { options, ctx } = setUp(promptModel(() => Promise.reject(new Error("caiu"))).model);
    const result = await tool(createSpawnAgentsTool(options), { agents: agents(2) }, ctx);
    expect(result).toEqual({
      output:
        "2 agentes correram em paralelo (2 com erro).\n\n## 1. parte 1 (erro)\nFalhou: caiu\n\n## 2. parte 2 (erro)\nFalhou: caiu",
      isError: true,
    });
  });

  it("stopping one agent cancels only it", async () => {
    const stops = new Map<string, () => void>();
    let reports: SubAgentProgress[] = [];
    const { model } = promptModel(
      (prompt, _step, request) =>
        new Promise<Reply>((resolve, reject) => {
          if (prompt !== "lento") {
            resolve({ text: `feito ${prompt}` });
            return;
          }
          request.signal.addEventListener("abort", () => reject(new DOMException("Aborted", "AbortError")));
          // The screen's stop button for this one agent.
          const id = reports.find((p) => p.title === "lento")?.id ?? "";
          queueMicrotask(() => stops.get(id)?.());
        }),
    );
    const { options, ctx, progress } = setUp(model, { maxConcurrent: 3 });
    reports = progress;
    options.onControl = (id, stop) => {
      if (stop) stops.set(id, stop);
    };
    const result = await tool(
      createSpawnAgentsTool(options),
      { agents: [{ prompt: "a" }, { prompt: "lento" }, { prompt: "c" }] },
      ctx,
    );
    expect(result.output).toBe(
      "3 agentes correram em paralelo (1 com erro).\n\n## 1. agente 1\nfeito a\n\n## 2. agente 2 (erro)\nCancelado.\n\n## 3. agente 3\nfeito c",
    );
    expect(progress.filter((p) => p.status === "cancelled").map((p) => p.title)).toEqual(["lento"]);
  });
});

describe("verify", () => {
  function sceptics(endings: string[]) {
    let next = 0;
    return promptModel(() => ({ text: `Li o código.\n${endings[next++] ?? ""}` })).model;
  }

  it.each<[string[], string]>([
    [
      ["VEREDITO: confirmada — a função falha.", "veredito: REFUTADA", "nada a declarar"],
      "Veredito: INCONCLUSIVA (1 confirmam, 1 refutam de 3).",
    ],
    [
      ["VEREDITO: confirmada", "VEREDITO:confirmada.", "VEREDITO: refutada"],
      "Veredito: CONFIRMADA (2 confirmam, 1 refutam de 3).",
    ],
    [
      ["VEREDITO: refutada", "VEREDITO: refutada", "VEREDITO: confirmada"],
      "Veredito: REFUTADA (1 confirmam, 2 refutam de 3).",
    ],
    [
      ["VEREDITO: confirmada\nVEREDITO: refutada", "VEREDITO: confirmada", "talvez"],
      "Veredito: INCONCLUSIVA (1 confirmam, 0 refutam de 3).",
    ],
  ])("votes %j give %s", async (endings, verdict) => {
    const { options, ctx } = setUp(sceptics(endings), { maxConcurrent: 1 });
    const result = await tool(createVerifyTool(options), { claim: "  o bug está no parser ", context: "linha 3" }, ctx);
    expect(result.isError).toBeUndefined();
    const [head, ...lines] = result.output.split("\n");
    expect(head).toBe(verdict);
    expect(lines).toHaveLength(3);
    expect(lines[0]).toMatch(/^- cético 1: /);
  });

  it("asks every sceptic the same prompt, cuts their lines to 200 characters and is never an error", async () => {
    const { model, requests } = promptModel(() => ({ text: `VEREDITO: refutada ${"x".repeat(300)}` }));
    const { options, ctx } = setUp(model, { voters: 9 });
    const result = await tool(createVerifyTool(options), { claim: "é seguro" }, ctx);
    expect(requests).toHaveLength(5);
    expect(requests[0]?.messages[0]).toEqual({
      role: "user",
      content:
        'Afirmação a verificar: "é seguro".\n\nÉs um revisor CÉTICO. Tenta REFUTAR esta afirmação usando as ferramentas de leitura (ler ficheiros, procurar, git). Na dúvida, considera-a NÃO provada. Termina com uma linha EXATAMENTE assim: "VEREDITO: refutada" OU "VEREDITO: confirmada" — e depois 1 frase com a razão.',
    });
    expect(result.output.split("\n")[1]).toBe(`- cético 1: ${`VEREDITO: refutada ${"x".repeat(300)}`.slice(0, 200)}`);

    const failing = setUp(promptModel(() => Promise.reject(new Error("x"))).model);
    expect(await tool(createVerifyTool(failing.options), { claim: "c" }, failing.ctx)).toEqual({
      output:
        "Veredito: INCONCLUSIVA (0 confirmam, 0 refutam de 3).\n- cético 1: Falhou: x\n- cético 2: Falhou: x\n- cético 3: Falhou: x",
    });
    expect(await tool(createVerifyTool(failing.options), { claim: " " }, failing.ctx)).toEqual({
      output: "verify: falta a afirmação.",
      isError: true,
    });
  });
});

describe("runWithConcurrency", () => {
  it("keeps the items' order and never runs more than the limit at once", async () => {
    let running = 0;
    let peak = 0;
    const results = await runWithConcurrency([30, 10, 20, 0, 5], 2, async (ms, index) => {
      running += 1;
      peak = Math.max(peak, running);
      for (let i = 0; i < ms; i++) await Promise.resolve();
      running -= 1;
      return `${index}:${ms}`;
    });
    expect(results).toEqual(["0:30", "1:10", "2:20", "3:0", "4:5"]);
    expect(peak).toBe(2);
    expect(await runWithConcurrency([], 0, () => Promise.resolve(1))).toEqual([]);
  });
});
