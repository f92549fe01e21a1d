// @vitest-environment node
// The model-turn client, the loop and the fetch tool against the stand-in service over real HTTP.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { STANDIN_TOKEN, startStandin, type Standin } from "../../tests/standin/server.mjs";
import type { AgentEvent, AgentMessage, AgentTool, ConfirmRequest, ToolContext, TurnChunk } from "./agentTypes";
import { CodeTurnClient } from "./codeTurnClient";
import { createFetchUrlTool } from "./fetchUrl";
import { runAgent } from "./runAgent";

let standin: Standin;
beforeAll(async () => {
  standin = await startStandin();
});
afterAll(() => standin.close());
beforeEach(() => standin.reset());

async function script(turns: unknown) {
  const answer = await fetch(`${standin.url}/__standin/code/turns`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify(turns),
  });
  expect(answer.status).toBe(204);
}

async function seenBodies(): Promise<Array<{ brand: string; messages: unknown[] }>> {
  return ((await (await fetch(`${standin.url}/__standin/code/turns`)).json()) as { requests: [] }).requests;
}

const client = (token = STANDIN_TOKEN) =>
  new CodeTurnClient({
    baseUrl: `${standin.url}/`,
    token,
    brand: "tiska",
    effort: "low",
    client: "vadivari-desktop/0 (linux)",
  });

async function collect(iterable: AsyncIterable<TurnChunk>): Promise<TurnChunk[]> {
  const out: TurnChunk[] = [];
  for await (const chunk of iterable) out.push(chunk);
  return out;
}

const oneTurn = (c = client()) =>
  c.turn({
    system: "s",
    messages: [{ role: "user", content: "olá" }],
    tools: [],
    signal: new AbortController().signal,
  });

describe("the turn client against the stand-in", () => {
  it("assembles text and interleaved tool calls split across frames, leaving the reasoning out", async () => {
    await script({
      reasoning: "primeiro penso",
      text: "Vou ver os dois.",
      chunkChars: 3,
      toolCalls: [
        { id: "a", name: "read_file", arguments: { path: "ação.md" } },
        { name: "grep", arguments: { pattern: "-x" } },
      ],
      interleave: true,
      usage: { prompt_tokens: 30, completion_tokens: 7 },
      after: [{ choices: [{ delta: { content: " Depois do fim." } }] }],
    });
    const chunks = await collect(oneTurn());
    const text = chunks.flatMap((chunk) => (chunk.type === "text" ? [chunk.text] : [])).join("");
    expect(text).toBe("Vou ver os dois. Depois do fim.");
    expect(chunks.filter((chunk) => chunk.type !== "text")).toEqual([
      { type: "usage", inputTokens: 30, outputTokens: 7 },
      {
        type: "tool-call",
        call: { id: expect.stringMatching(/^call_/) as string, name: "grep", args: { pattern: "-x" } },
      },
      { type: "tool-call", call: { id: "a", name: "read_file", args: { path: "ação.md" } } },
    ]);
    const [body] = await seenBodies();
    expect(Object.keys(body ?? {})).toEqual(["brand", "messages", "stream", "max_tokens", "effort"]);
    expect(standin.log.at(-1)?.headers["x-vorn-client"]).toBe("vadivari-desktop/0 (linux)");
  });

  it("waits out a concurrency refusal and retries", async () => {
    await script([
      {
        status: 429,
        body: { error: { message: "Ocupado.", code: "plan_concurrency" } },
        headers: { "retry-after": "0" },
      },
      { text: "agora sim" },
    ]);
    const chunks = await collect(oneTurn());
    expect(chunks.map((chunk) => (chunk.type === "text" ? chunk.text : "")).join("")).toBe("agora sim");
    expect(await seenBodies()).toHaveLength(2);
  });

  it.each<[string, unknown, string]>([
    ["an in-stream error", { text: "a", error: "Modelo indisponível." }, "Modelo indisponível."],
    [
      "a cut mid tool call",
      { toolCalls: [{ name: "bash", arguments: { command: "ls -la /" } }], cutAfterBytes: 150 },
      "A ligação à API Vorn caiu a meio da resposta. Tenta novamente.",
    ],
    ["another refusal", { status: 503, body: { error: { message: "Em manutenção." } } }, "Em manutenção."],
  ])("%s fails the turn with its text", async (_name, turn, text) => {
    await script(turn);
    await expect(collect(oneTurn())).rejects.toThrow(text);
  });

  it("an unknown token gets the sign-in text", async () => {
    await expect(collect(oneTurn(client("token_que_nao_existe_0123456789")))).rejects.toThrow(
      "Sessão expirada. Corre `zazuvedo login` para entrar de novo.",
    );
  });

  it("a stream cut mid tool call runs no tool and leaves the conversation as it was", async () => {
    await script({ toolCalls: [{ id: "c", name: "marca", arguments: { x: "y".repeat(400) } }], cutAfterBytes: 200 });
    let ran = 0;
    const marker: AgentTool = {
      name: "marca",
      description: "",
      parameters: {},
      readOnly: false,
      run: () => {
        ran += 1;
        return Promise.resolve({ output: "" });
      },
    };
    const messages: AgentMessage[] = [{ role: "user", content: "vai" }];
    const events: AgentEvent[] = [];
    const ctx: ToolContext = { cwd: "/p", signal: new AbortController().signal, confirm: () => Promise.resolve(true) };
    for await (const event of runAgent({ model: client(), tools: [marker], system: "s", messages, ctx }))
      events.push(event);
    expect(events).toEqual([
      { type: "error", message: "A ligação à API Vorn caiu a meio da resposta. Tenta novamente." },
    ]);
    expect(ran).toBe(0);
    expect(messages).toHaveLength(1);
  });
});

describe("fetch_url against the stand-in", () => {
  const pages = () => `${standin.url}/paginas`;
  const tool = () => createFetchUrlTool({ allowlist: ["127.0.0.1"], serverUrl: standin.url });
  function ctxFor(answer: boolean) {
    const asked: ConfirmRequest[] = [];
    const ctx: ToolContext = {
      cwd: "/p",
      signal: new AbortController().signal,
      confirm: (request) => {
        asked.push(request);
        return Promise.resolve(answer);
      },
    };
    return { ctx, asked };
  }

  it.each<[string, string, boolean]>([
    ["/guia.html", "Ajuda Guia\n Primeiro & segundo\n Fim da página", false],
    ["/notas.txt", "linha 1\n<b>não é html</b>\n", false],
    ["/cadeia/4", "Ajuda Guia\n Primeiro & segundo\n Fim da página", false],
    ["/vazia", "(resposta vazia)", false],
    ["/estado/404", "HTTP 404 ao ir buscar {pages}/estado/404", true],
  ])("%s reads %j", async (path, output, isError) => {
    const expected = output.replace("{pages}", pages());
    const result = await tool().run({ url: `${pages()}${path}` }, ctxFor(true).ctx);
    expect(result).toEqual(isError ? { output: expected, isError } : { output: expected });
  });

  it("follows five redirects and not a sixth", async () => {
    // /cadeia/n answers n + 1 redirects.
    const url = `${pages()}/cadeia/5`;
    expect(await tool().run({ url }, ctxFor(true).ctx)).toEqual({
      output: `Demasiados redirecionamentos a partir de ${url}`,
      isError: true,
    });
  });

  const via = (to: string) => `${pages()}/redirecionar?para=${encodeURIComponent(to)}`;
  it.each<[string, string]>([
    [
      "http://localhost:9/admin",
      "URL recusado: localhost é um endereço local ou de uma rede privada, que o Vorn Code não visita.",
    ],
    [
      "http://10.0.0.7/",
      "URL recusado: 10.0.0.7 é um endereço local ou de uma rede privada, que o Vorn Code não visita.",
    ],
    ["file:///etc/passwd", "Redirecionamento recusado para file:"],
  ])("a redirect to %s is refused without asking", async (to, output) => {
    const { ctx, asked } = ctxFor(true);
    expect(await tool().run({ url: via(to) }, ctx)).toEqual({ output, isError: true });
    expect(asked).toEqual([]);
  });

  it("a redirect off the allow-list asks again, as a redirect, with the whole new URL", async () => {
    const { ctx, asked } = ctxFor(false);
    expect(await tool().run({ url: via("http://docs.invalid/p?chave=1") }, ctx)).toEqual({
      output: "Cancelado pelo utilizador.",
      isError: true,
    });
    expect(asked).toEqual([
      {
        kind: "fetch",
        summary: "Ir buscar http://docs.invalid/p?chave=1",
        detail:
          "O pedido foi redirecionado para um domínio fora da lista autorizada. O URL inteiro (incluindo a query) sai para esse servidor.",
      },
    ]);
  });

  it("reads only the start of a 50 MB page", async () => {
    const { output } = await tool().run({ url: `${pages()}/grande?mb=50` }, ctxFor(true).ctx);
    expect(output).toBe(`${"a".repeat(20_000)}\n… (truncado)`);
  });
});
