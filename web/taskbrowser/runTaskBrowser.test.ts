import { describe, expect, it } from "vitest";
import type { AgentEvent } from "../code";
import { call, scriptedModel, type ScriptedTurn } from "../code/testing/scriptedModel";
import type { BrowserApproval } from "./browserApproval";
import { runTaskBrowser } from "./runTaskBrowser";
import { fakeWorkBridge, type FakeWorkBridge } from "./testing/fakeWorkBridge";
import { formPage, rawPage } from "./testing/pageFixture";

type Confirm = (approval: BrowserApproval, signal: AbortSignal) => Promise<boolean>;

function setup(turns: ScriptedTurn[], options: { bridge?: FakeWorkBridge; confirm?: Confirm; goal?: string } = {}) {
  const bridge = options.bridge ?? fakeWorkBridge([formPage()]);
  const model = scriptedModel(turns);
  const controller = new AbortController();
  const approvals: BrowserApproval[] = [];
  const events: AgentEvent[] = [];
  const confirm = options.confirm ?? (() => Promise.resolve(true));
  const run = runTaskBrowser({
    goal: options.goal ?? "Encomendar para Ana",
    url: "https://loja.example/encomenda",
    sites: ["https://pagamentos.example"],
    model,
    bridge,
    confirm: (approval, signal) => {
      approvals.push(approval);
      return confirm(approval, signal);
    },
    signal: controller.signal,
    onEvent: (event) => events.push(event),
  });
  const lastTool = () => {
    const messages = model.seen.at(-1) ?? [];
    const tools = messages.filter((message) => message.role === "tool");
    return tools.at(-1)?.content;
  };
  return { bridge, model, controller, approvals, events, run, lastTool };
}

const observe = (id: string) => call(id, "work_observe");
const act = (id: string, args: Record<string, unknown>) =>
  call(id, "work_act", { reason: "serve o objetivo", ...args });

describe("runTaskBrowser", () => {
  it("fills and submits a form, each action approved once, then ends the session", async () => {
    const { bridge, model, approvals, run, lastTool } = setup([
      { calls: [observe("o1")] },
      { calls: [act("a1", { action: "fill", target: 0, value: "Ana" })] },
      { calls: [observe("o2"), act("a2", { action: "click", target: 2 })] },
      { text: "Encomenda enviada." },
    ]);
    await run;
    expect(bridge.ops()).toEqual(["start", "observe", "prepare", "execute", "observe", "prepare", "execute", "stop"]);
    expect(bridge.calls[0]).toEqual({
      op: "start",
      url: "https://loja.example/encomenda",
      sites: ["https://pagamentos.example"],
    });
    expect(bridge.calls.filter((c) => c.op === "execute")).toEqual([
      { op: "execute", id: "work-1", ticket: "101", approve: true },
      { op: "execute", id: "work-1", ticket: "102", approve: true },
    ]);
    expect(approvals.map((a) => [a.action, a.risk, a.riskReasons])).toEqual([
      ["fill", "normal", []],
      ["click", "high", ["Envia um formulário (POST)."]],
    ]);
    expect(lastTool()).toBe('{"ok":true,"nota":"Ação executada. Observa a página."}');
    expect(model.seen[0]?.[0]).toEqual({
      role: "user",
      content:
        "Objetivo: Encomendar para Ana\nSite inicial: https://loja.example/encomenda\nSites autorizados: https://pagamentos.example",
    });
    expect(model.systems[0]?.split("\n")).toHaveLength(7);
  });

  it("a refusal sends the refusal to the shell and ends the run", async () => {
    const { bridge, model, events, run } = setup(
      [{ calls: [observe("o1")] }, { calls: [act("a1", { action: "click", target: 2 })] }],
      { confirm: () => Promise.resolve(false) },
    );
    await expect(run).rejects.toThrow("Ação recusada. A tarefa foi parada.");
    expect(bridge.calls.filter((c) => c.op === "execute")).toEqual([
      { op: "execute", id: "work-1", ticket: "101", approve: false },
    ]);
    expect(bridge.ops().at(-1)).toBe("stop");
    // No further model turn after the refusal.
    expect(model.seen).toHaveLength(2);
    expect(events.filter((e) => e.type === "tool-end").at(-1)).toMatchObject({
      result: { output: "Ação recusada pelo utilizador. Não voltes a pedi-la.", isError: true },
    });
  });

  it("a stop while the card waits withdraws the action and never runs it", async () => {
    let waiting: (() => void) | undefined;
    const { bridge, controller, run } = setup(
      [{ calls: [observe("o1")] }, { calls: [act("a1", { action: "click", target: 2 })] }],
      {
        confirm: (_approval, signal) =>
          new Promise((resolve) => {
            waiting = () => resolve(false);
            signal.addEventListener("abort", () => resolve(false));
          }),
      },
    );
    await expect.poll(() => waiting).toBeDefined();
    controller.abort();
    await run.catch(() => undefined);
    expect(bridge.calls.filter((c) => c.op === "execute")).toEqual([
      { op: "execute", id: "work-1", ticket: "101", approve: false },
    ]);
    expect(bridge.ops()).toContain("stop");
  });

  it("an abort between approval and execution cancels the action instead of running it", async () => {
    const holder: { controller?: AbortController } = {};
    const setupResult = setup(
      [{ calls: [observe("o1")] }, { calls: [act("a1", { action: "fill", target: 0, value: "Ana" })] }],
      {
        confirm: () => {
          holder.controller?.abort();
          return Promise.resolve(true);
        },
      },
    );
    holder.controller = setupResult.controller;
    await setupResult.run;
    expect(setupResult.bridge.calls.filter((c) => c.op === "execute")).toEqual([
      { op: "execute", id: "work-1", ticket: "101", approve: false },
    ]);
    expect(setupResult.events.at(-1)).toEqual({ type: "aborted" });
    expect(setupResult.bridge.ops().at(-1)).toBe("stop");
  });

  it("ends with the step-limit error after 40 model turns", async () => {
    const turns = Array.from({ length: 45 }, (_, i) => ({ calls: [observe(`o${i}`)] }));
    const { model, events, run } = setup(turns);
    await run;
    expect(model.seen).toHaveLength(40);
    expect(events.at(-1)).toEqual({ type: "error", message: "Limite de 40 passos atingido." });
  });

  it("keeps only the two latest observations whole in the transcript", async () => {
    const pages = [
      rawPage({ fingerprint: "1", title: "Um" }),
      rawPage({ fingerprint: "2" }),
      rawPage({ fingerprint: "3" }),
    ];
    const { model, run } = setup(
      [{ calls: [observe("o1")] }, { calls: [observe("o2")] }, { calls: [observe("o3")] }, { text: "fim" }],
      {
        bridge: fakeWorkBridge(pages),
      },
    );
    await run;
    const tools = (model.seen[3] ?? [])
      .filter((message) => message.role === "tool")
      .map((message) => JSON.parse(message.content) as Record<string, unknown>);
    expect(tools[0]).toEqual({
      observacao: 1,
      resumo: "Observação antiga omitida; usa apenas a mais recente.",
      url: "https://loja.example/carrinho",
      title: "Um",
    });
    expect(tools[1]).toMatchObject({ observacao: 2, text: "O seu carrinho" });
    expect(tools[2]).toMatchObject({ observacao: 3, elements: [{ id: 0, kind: "button", label: "Continuar" }] });
  });

  it.each([
    [
      "an action before any observation",
      [act("a1", { action: "click", target: 0 })],
      "Observa a página antes de agir.",
    ],
    [
      "a second action without a new observation",
      [observe("o1"), act("a1", { action: "fill", target: 0, value: "x" }), act("a2", { action: "click", target: 2 })],
      "Observa a página antes de agir.",
    ],
    ["an element that does not exist", [observe("o1"), act("a1", { action: "click", target: 9 })], "Ação inválida."],
    ["an unknown action", [observe("o1"), act("a1", { action: "submit", target: 0 })], "Ação inválida."],
    [
      "a card number to type",
      [observe("o1"), act("a1", { action: "fill", target: 1, value: "4111 1111 1111 1111" })],
      "Não introduzo números de cartão nem IBANs. Por segurança, o utilizador tem de os escrever diretamente no site.",
    ],
  ])("refuses %s before the shell is asked", async (_name, calls, message) => {
    const { bridge, model, run } = setup([{ calls }, { text: "fim" }]);
    // The failed last tool also fails the run once the model has finished.
    await expect(run).rejects.toThrow(message);
    const tools = (model.seen[1] ?? []).filter((m) => m.role === "tool");
    expect(tools.at(-1)?.content).toBe(message);
    expect(bridge.ops().filter((op) => op === "prepare").length).toBe(calls.length === 3 ? 1 : 0);
  });

  it("a click whose value holds a card number is not checked", async () => {
    const { bridge, run } = setup([
      { calls: [observe("o1"), act("a1", { action: "click", target: 2, value: "4111111111111111" })] },
      { text: "fim" },
    ]);
    await run;
    expect(bridge.ops()).toContain("execute");
  });

  it("fails with the failed last tool's output when the model then finishes", async () => {
    const bridge = fakeWorkBridge([formPage()]);
    bridge.failNext.observe = "A página mudou. Lê-a novamente antes de agir.";
    const { events, run } = setup([{ calls: [observe("o1")] }, { text: "Não consegui." }], { bridge });
    await expect(run).rejects.toThrow("Erro na ferramenta: A página mudou. Lê-a novamente antes de agir.");
    expect(events.filter((e) => e.type === "assistant-text")).toEqual([
      { type: "assistant-text", text: "Não consegui." },
    ]);
  });

  it("a shell error on execution reaches the model as a tool failure and the run goes on", async () => {
    const bridge = fakeWorkBridge([formPage()]);
    bridge.failNext.execute = "A página mudou.";
    const { model, run } = setup(
      [
        { calls: [observe("o1"), act("a1", { action: "click", target: 2 })] },
        { calls: [observe("o2")] },
        { text: "fim" },
      ],
      { bridge },
    );
    await run;
    const tools = (model.seen[1] ?? []).filter((m) => m.role === "tool");
    expect(tools.at(-1)?.content).toBe("Erro na ferramenta: A página mudou.");
  });

  it("a session that cannot start fails with the shell's text", async () => {
    const bridge = fakeWorkBridge();
    bridge.failNext.start = "Já existe uma tarefa aberta.";
    const { model, run } = setup([], { bridge });
    await expect(run).rejects.toThrow("Já existe uma tarefa aberta.");
    expect(model.seen).toHaveLength(0);
  });

  it("a long goal reaches the model redacted", async () => {
    const goal = `${"a".repeat(100_000)} paga com 4111 1111 1111 1111 ou PT50 0002 0123 1234 5678 9015 4`;
    const { model, run } = setup([{ text: "fim" }], { goal });
    await run;
    const first = model.seen[0]?.[0]?.content ?? "";
    expect(first).toContain("paga com [número de cartão removido] ou [IBAN removido]");
    expect(first).not.toMatch(/4111|PT50/u);
  });
});
