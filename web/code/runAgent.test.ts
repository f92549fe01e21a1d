import { describe, expect, it } from "vitest";
import type { AgentEvent, AgentMessage, AgentTool, ToolContext, ToolResult } from "./agentTypes";
import { runAgent, runTool } from "./runAgent";
import { call, scriptedModel, type ScriptedTurn } from "./testing/scriptedModel";

function ctxWith(controller = new AbortController()): ToolContext {
  return { cwd: "/p", signal: controller.signal, confirm: () => Promise.resolve(true) };
}

function echoTool(name = "echo", run?: AgentTool["run"]): AgentTool {
  return {
    name,
    description: "",
    parameters: {},
    readOnly: true,
    run: run ?? ((args) => Promise.resolve({ output: `eco ${JSON.stringify(args)}` })),
  };
}

async function runAll(
  turns: ScriptedTurn[],
  tools: AgentTool[],
  options: { maxSteps?: number; ctx?: ToolContext } = {},
) {
  const model = scriptedModel(turns);
  const messages: AgentMessage[] = [{ role: "user", content: "faz" }];
  const events: AgentEvent[] = [];
  for await (const event of runAgent({
    model,
    tools,
    system: "s",
    messages,
    ctx: options.ctx ?? ctxWith(),
    ...options,
  })) {
    events.push(event);
  }
  return { events, messages, model };
}

const types = (events: AgentEvent[]) => events.map((event) => event.type);

/** Every tool call in the conversation is followed by exactly one tool message for it. */
function expectAnsweredCalls(messages: AgentMessage[]) {
  for (const [i, message] of messages.entries()) {
    if (message.role !== "assistant" || !message.toolCalls) continue;
    const answers = messages.slice(i + 1, i + 1 + message.toolCalls.length);
    expect(answers.map((m) => (m.role === "tool" ? m.toolCallId : m.role))).toEqual(message.toolCalls.map((c) => c.id));
  }
}

describe("runAgent", () => {
  it("runs the asked tools in order between turns and ends with turn-end", async () => {
    const { events, messages, model } = await runAll(
      [
        { text: "vou ", usage: [5, 2], calls: [call("1", "echo", { a: 1 }), call("2", "echo", { b: 2 })] },
        { text: "pronto" },
      ],
      [echoTool()],
    );
    expect(types(events)).toEqual([
      "assistant-text",
      "usage",
      "tool-start",
      "tool-end",
      "tool-start",
      "tool-end",
      "assistant-text",
      "turn-end",
    ]);
    expect(events[2]).toEqual({ type: "tool-start", call: call("1", "echo", { a: 1 }), readOnly: true });
    expect(messages.slice(1)).toEqual([
      { role: "assistant", content: "vou ", toolCalls: [call("1", "echo", { a: 1 }), call("2", "echo", { b: 2 })] },
      { role: "tool", toolCallId: "1", content: 'eco {"a":1}' },
      { role: "tool", toolCallId: "2", content: 'eco {"b":2}' },
      { role: "assistant", content: "pronto" },
    ]);
    // The second turn saw the tool results; both saw the system text.
    expect(model.seen[1]).toHaveLength(4);
    expect(model.systems).toEqual(["s", "s"]);
  });

  it("answers unknown tools with an error message and no events; a throwing tool with its message", async () => {
    const failing = echoTool("falha", () => Promise.reject(new Error("rebentou")));
    const { events, messages } = await runAll([{ calls: [call("u", "nada"), call("f", "falha")] }], [failing]);
    expect(types(events)).toEqual(["tool-start", "tool-end", "assistant-text", "turn-end"]);
    expect(messages.filter((m) => m.role === "tool")).toEqual([
      { role: "tool", toolCallId: "u", content: "Ferramenta desconhecida: nada", isError: true },
      { role: "tool", toolCallId: "f", content: "Erro na ferramenta: rebentou", isError: true },
    ]);
  });

  it("of two tools with one name the later wins; images and the error mark reach the tool message", async () => {
    const image = { mimeType: "image/png", data: "AA" };
    const later = echoTool("dup", () =>
      Promise.resolve<ToolResult>({ output: "segunda", isError: true, images: [image] }),
    );
    const { messages } = await runAll([{ calls: [call("d", "dup")] }], [echoTool("dup"), later]);
    expect(messages[2]).toEqual({ role: "tool", toolCallId: "d", content: "segunda", isError: true, images: [image] });
  });

  it("stops a model that calls tools forever at the step limit", async () => {
    const forever: ScriptedTurn[] = Array.from({ length: 40 }, (_, i) => ({ calls: [call(`c${i}`, "echo")] }));
    const { events, messages } = await runAll(forever, [echoTool()]);
    expect(events.at(-1)).toEqual({ type: "error", message: "Limite de 30 passos atingido." });
    expect(events.filter((e) => e.type === "tool-end")).toHaveLength(30);
    expectAnsweredCalls(messages);

    const one = await runAll(forever, [echoTool()], { maxSteps: 1 });
    expect(types(one.events)).toEqual(["tool-start", "tool-end", "error"]);
    expect(one.events.at(-1)).toEqual({ type: "error", message: "Limite de 1 passos atingido." });
  });

  it("a failed turn ends with its message and leaves no assistant message", async () => {
    const { events, messages } = await runAll(
      [{ calls: [call("1", "echo")] }, { fail: "Erro do Vorn Code (HTTP 500)." }],
      [echoTool()],
    );
    expect(events.at(-1)).toEqual({ type: "error", message: "Erro do Vorn Code (HTTP 500)." });
    expect(messages.at(-1)?.role).toBe("tool");
    expectAnsweredCalls(messages);
  });

  it("an abort during a tool lets it finish; the later calls get the cancellation text", async () => {
    const controller = new AbortController();
    const stopping = echoTool("para", () => {
      controller.abort();
      return Promise.resolve({ output: "acabei" });
    });
    const { events, messages } = await runAll(
      [{ calls: [call("1", "para"), call("2", "echo"), call("3", "echo")] }],
      [stopping, echoTool()],
      { ctx: ctxWith(controller) },
    );
    expect(types(events)).toEqual(["tool-start", "tool-end", "aborted"]);
    expect(messages.filter((m) => m.role === "tool")).toEqual([
      { role: "tool", toolCallId: "1", content: "acabei" },
      { role: "tool", toolCallId: "2", content: "Cancelado pelo utilizador.", isError: true },
      { role: "tool", toolCallId: "3", content: "Cancelado pelo utilizador.", isError: true },
    ]);
  });

  it("an abort while the model streams ends as aborted, not as an error", async () => {
    const controller = new AbortController();
    const cut: ScriptedTurn = async function* () {
      yield { type: "text", text: "meio" };
      controller.abort();
      await Promise.resolve();
      throw new DOMException("Aborted", "AbortError");
    };
    const { events, messages } = await runAll([cut], [], { ctx: ctxWith(controller) });
    expect(types(events)).toEqual(["assistant-text", "aborted"]);
    expect(messages).toHaveLength(1);
  });

  it("an already aborted run asks the model nothing", async () => {
    const controller = new AbortController();
    controller.abort();
    const { events, model } = await runAll([{ text: "x" }], [], { ctx: ctxWith(controller) });
    expect(events).toEqual([{ type: "aborted" }]);
    expect(model.seen).toHaveLength(0);
  });
});

describe("runTool", () => {
  it("turns a thrown plain string into an error result", async () => {
    const tool = echoTool("t", () => Promise.reject("texto do shell"));
    expect(await runTool(tool, call("1", "t"), ctxWith())).toEqual({
      output: "Erro na ferramenta: texto do shell",
      isError: true,
    });
  });
});
