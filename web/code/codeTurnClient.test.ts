import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { recordingFetch, sseResponse, scriptedStream, type RecordingFetch } from "../foundation/testing";
import type { AgentMessage, AgentTool, TurnChunk } from "./agentTypes";
import { CodeTurnClient, maxConcurrencyRetries, parseToolArgs, retryDelayMs, toolCallIdFor } from "./codeTurnClient";

const tool: AgentTool = {
  name: "read_file",
  description: "Lê.",
  parameters: { type: "object", properties: {} },
  readOnly: true,
  run: () => Promise.resolve({ output: "" }),
};

const frame = (value: unknown) => `data: ${JSON.stringify(value)}\n\n`;
const delta = (value: unknown) => frame({ choices: [{ delta: value }] });

function client(extra: Partial<ConstructorParameters<typeof CodeTurnClient>[0]> = {}) {
  return new CodeTurnClient({ baseUrl: "https://servico.test/", token: "tok", brand: "orvan", ...extra });
}

async function collect(iterable: AsyncIterable<TurnChunk>): Promise<TurnChunk[]> {
  const out: TurnChunk[] = [];
  for await (const chunk of iterable) out.push(chunk);
  return out;
}

let fake: RecordingFetch;
function answerWith(...responses: Array<() => Response>) {
  let next = 0;
  fake = recordingFetch(() => (responses[Math.min(next++, responses.length - 1)] as () => Response)());
  vi.stubGlobal("fetch", fake.fetch);
}

const turn = (
  c = client(),
  messages: AgentMessage[] = [{ role: "user", content: "olá" }],
  signal = new AbortController().signal,
) => c.turn({ system: "sistema", messages, tools: [tool], signal });

beforeEach(() => answerWith(() => sseResponse([delta({ content: "ok" })])));
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("the request", () => {
  it("posts to the turn endpoint with the token, the client header and the body keys in order", async () => {
    await collect(turn(client({ effort: "high", maxTokens: 8192, client: "vadivari-desktop/1 (linux)" })));
    const [request] = fake.requests;
    expect(request?.url).toBe("https://servico.test/api/code/turn");
    expect(request?.method).toBe("POST");
    expect(request?.headers.get("authorization")).toBe("Bearer tok");
    expect(request?.headers.get("content-type")).toBe("application/json");
    expect(request?.headers.get("x-vorn-client")).toBe("vadivari-desktop/1 (linux)");
    const body = JSON.parse(request?.body as string) as Record<string, unknown>;
    expect(Object.keys(body)).toEqual(["brand", "messages", "tools", "stream", "max_tokens", "effort"]);
    expect(body.tools).toEqual([
      { type: "function", function: { name: "read_file", description: "Lê.", parameters: tool.parameters } },
    ]);
  });

  it("leaves out the client header, the tools and the effort when there are none", async () => {
    await collect(client().turn({ messages: [], tools: [], signal: new AbortController().signal }));
    const [request] = fake.requests;
    expect(request?.headers.has("x-vorn-client")).toBe(false);
    const body = JSON.parse(request?.body as string) as Record<string, unknown>;
    expect(body).toEqual({ brand: "orvan", messages: [], stream: true, max_tokens: 4096 });
  });

  it("converts the conversation: system first, tool calls as JSON text, images named but not sent", async () => {
    const messages: AgentMessage[] = [
      { role: "user", content: "lê" },
      { role: "assistant", content: "", toolCalls: [{ id: "c1", name: "read_file", args: { path: "a" } }] },
      {
        role: "tool",
        toolCallId: "c1",
        content: "texto",
        isError: true,
        images: [
          { mimeType: "image/png", data: "AAA" },
          { mimeType: "image/png", data: "BBB" },
        ],
      },
      { role: "assistant", content: "feito" },
    ];
    await collect(turn(client(), messages));
    const body = JSON.parse(fake.requests[0]?.body as string) as { messages: unknown[] };
    expect(body.messages).toEqual([
      { role: "system", content: "sistema" },
      { role: "user", content: "lê" },
      {
        role: "assistant",
        content: "",
        tool_calls: [{ id: "c1", type: "function", function: { name: "read_file", arguments: '{"path":"a"}' } }],
      },
      {
        role: "tool",
        tool_call_id: "c1",
        content: "texto\n[2 imagem(ns) omitida(s): este modelo não recebe imagens.]",
      },
      { role: "assistant", content: "feito" },
    ]);
  });
});

describe("reading the stream", () => {
  it("assembles text and tool calls across chunk boundaries, mid line and mid character", async () => {
    const whole =
      delta({ reasoning_content: "a pensar" }) +
      delta({ content: "Olá, " }) +
      delta({ content: "ação" }) +
      delta({ tool_calls: [{ index: 1, id: "b", function: { name: "list", arguments: '{"pa' } }] }) +
      delta({ tool_calls: [{ index: 0, id: "a", function: { name: "re" } }] }) +
      delta({ tool_calls: [{ index: 0, function: { name: "ad_file", arguments: '{"path":' } }] }) +
      delta({ tool_calls: [{ index: 1, function: { name: "_dir", arguments: 'th":"."}' } }] }) +
      delta({ tool_calls: [{ index: 0, function: { arguments: '"é.md"}' } }] }) +
      frame({ usage: { prompt_tokens: 12, completion_tokens: 3 } });
    const bytes = new TextEncoder().encode(whole);
    // Every 7 bytes: lines, JSON texts and the two-byte characters are all cut somewhere.
    const chunks: Uint8Array[] = [];
    for (let at = 0; at < bytes.length; at += 7) chunks.push(bytes.slice(at, at + 7));
    answerWith(() => sseResponse(chunks));
    const out = await collect(turn());
    expect(out).toEqual([
      { type: "text", text: "Olá, " },
      { type: "text", text: "ação" },
      { type: "usage", inputTokens: 12, outputTokens: 3 },
      { type: "tool-call", call: { id: "b", name: "list_dir", args: { path: "." } } },
      { type: "tool-call", call: { id: "a", name: "read_file", args: { path: "é.md" } } },
    ]);
  });

  it("keeps reading after [DONE], skips lines that are not JSON and drops calls without a name", async () => {
    answerWith(() =>
      sseResponse([
        delta({ content: "um" }),
        "data: [DONE]\n\n",
        "data: {não json\n\n",
        ": comentário\n\n",
        delta({ tool_calls: [{ index: 0, id: "x", function: { arguments: "{}" } }] }),
        delta({ content: " dois" }),
        frame({ usage: {} }),
      ]),
    );
    expect(await collect(turn())).toEqual([
      { type: "text", text: "um" },
      { type: "text", text: " dois" },
      { type: "usage", inputTokens: 0, outputTokens: 0 },
    ]);
  });

  it.each<[string, unknown]>([
    ['[1,"a"]', [1, "a"]],
    ["{}", {}],
    ["", {}],
    ["42", {}],
    ['"texto"', {}],
    ["null", {}],
    ['{"path":', {}],
  ])("arguments %j parse as %j", (text, args) => {
    expect(parseToolArgs(text)).toEqual(args);
  });

  it("names a call without an id by the hash of its arguments, the same text always the same id", async () => {
    const pieces = delta({ tool_calls: [{ index: 0, function: { name: "grep", arguments: '{"pattern":"x"}' } }] });
    answerWith(() => sseResponse([pieces]));
    const [first] = await collect(turn());
    expect(first).toEqual({
      type: "tool-call",
      call: { id: toolCallIdFor('{"pattern":"x"}'), name: "grep", args: { pattern: "x" } },
    });
    expect(toolCallIdFor('{"pattern":"x"}')).toBe(toolCallIdFor('{"pattern":"x"}'));
    expect(toolCallIdFor("")).toBe("call_0");
    // 31-multiplier hash over UTF-16 units with 32-bit wrap: "a" is 97, a long text wraps negative.
    expect(toolCallIdFor("a")).toBe(`call_${(97).toString(36)}`);
    expect(toolCallIdFor("x".repeat(50))).toMatch(/^call_[0-9a-z]+$/);
  });

  it("assembles a 10 MB argument sent in many pieces", async () => {
    const content = "y".repeat(10 * 1024 * 1024);
    const args = JSON.stringify({ path: "grande.txt", content });
    const pieces = [delta({ tool_calls: [{ index: 0, id: "w", function: { name: "write_file" } }] })];
    for (let at = 0; at < args.length; at += 64 * 1024) {
      pieces.push(delta({ tool_calls: [{ index: 0, function: { arguments: args.slice(at, at + 64 * 1024) } }] }));
    }
    answerWith(() => sseResponse(pieces));
    const [chunk] = await collect(turn());
    expect(chunk?.type === "tool-call" && (chunk.call.args as { content: string }).content.length).toBe(content.length);
    // A big body on a loaded machine: room to finish, nothing measured.
  }, 60_000);

  it("throws the stream's error, or its fallback text, and cancels the body", async () => {
    const stream = scriptedStream([
      delta({ content: "a" }),
      frame({ error: { message: "Modelo indisponível." } }),
      delta({ content: "b" }),
    ]);
    answerWith(() => new Response(stream.stream, { headers: { "content-type": "text/event-stream" } }));
    await expect(collect(turn())).rejects.toThrow("Modelo indisponível.");
    expect(stream.cancelled()).toBe(true);
    answerWith(() => sseResponse([frame({ error: {} })]));
    await expect(collect(turn())).rejects.toThrow("erro do servidor Vorn");
  });

  it("a connection cut mid tool call throws a clear text and hands out no call", async () => {
    answerWith(() =>
      sseResponse([delta({ tool_calls: [{ index: 0, id: "c", function: { name: "bash", arguments: '{"comm' } }] })], {
        failAtEnd: true,
      }),
    );
    const out: TurnChunk[] = [];
    await expect(
      (async () => {
        for await (const chunk of turn()) out.push(chunk);
      })(),
    ).rejects.toThrow("A ligação à API Vorn caiu a meio da resposta. Tenta novamente.");
    expect(out).toEqual([]);
  });
});

describe("failures and retries", () => {
  const refusal =
    (status: number, body: unknown, headers: Record<string, string> = {}) =>
    () =>
      new Response(typeof body === "string" ? body : JSON.stringify(body), { status, headers });
  const busy = { error: { message: "Demasiados pedidos.", code: "plan_concurrency" } };

  it.each<[string, () => Response, string]>([
    ["401", refusal(401, { error: { message: "x" } }), "Sessão expirada. Corre `zazuvedo login` para entrar de novo."],
    ["500 with a message", refusal(500, { error: { message: "Falhou lá dentro." } }), "Falhou lá dentro."],
    ["502 without JSON", refusal(502, "<html>"), "Erro do Vorn Code (HTTP 502)."],
    ["429 of another code", refusal(429, { error: { message: "Quota.", code: "quota" } }), "Quota."],
    ["429 without JSON", refusal(429, ""), "Erro do Vorn Code (HTTP 429)."],
    ["204 without a body", () => new Response(null, { status: 204 }), "Erro do Vorn Code (HTTP 204)."],
  ])("%s fails at once", async (_name, response, text) => {
    answerWith(response);
    await expect(collect(turn())).rejects.toThrow(text);
    expect(fake.requests).toHaveLength(1);
  });

  it("a network failure is never retried and names its cause", async () => {
    vi.stubGlobal("fetch", () => Promise.reject(new TypeError("Load failed")));
    await expect(collect(turn())).rejects.toThrow("Falha de rede a contactar a API Vorn: Load failed");
  });

  it("retries a concurrency refusal after its retry-after, at most six times", async () => {
    vi.useFakeTimers();
    answerWith(refusal(429, busy, { "retry-after": "2" }));
    const outcome = collect(turn()).catch((error: unknown) => error);
    for (let i = 0; i < maxConcurrencyRetries; i++) await vi.advanceTimersByTimeAsync(2_000);
    expect(((await outcome) as Error).message).toBe("Demasiados pedidos.");
    expect(fake.requests).toHaveLength(7);
  });

  it("goes on once a retry succeeds", async () => {
    vi.useFakeTimers();
    answerWith(refusal(429, busy, { "retry-after": "0" }), () => sseResponse([delta({ content: "enfim" })]));
    const outcome = collect(turn());
    await vi.advanceTimersByTimeAsync(249);
    expect(fake.requests).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(await outcome).toEqual([{ type: "text", text: "enfim" }]);
  });

  it("an abort ends the wait with the signal's reason, or fails at once when already aborted", async () => {
    answerWith(refusal(429, busy, { "retry-after": "30" }));
    const controller = new AbortController();
    const outcome = collect(turn(client(), [], controller.signal)).catch((error: unknown) => error);
    await vi.waitFor(() => expect(fake.requests).toHaveLength(1));
    controller.abort(new Error("parado"));
    expect(((await outcome) as Error).message).toBe("parado");
    const aborted = new AbortController();
    aborted.abort();
    await expect(collect(turn(client(), [], aborted.signal))).rejects.toMatchObject({ name: "AbortError" });
  });

  it.each<[string | null, number]>([
    [null, 5_000],
    ["", 5_000],
    ["0", 250],
    ["3", 3_000],
    ["120", 30_000],
    ["soon", 5_000],
    ["Wed, 16 Dec 2026 10:00:10 GMT", 10_000],
    ["Wed, 16 Dec 2026 09:00:00 GMT", 250],
  ])("retry-after %j waits %i ms", (header, ms) => {
    expect(retryDelayMs(header, Date.parse("Wed, 16 Dec 2026 10:00:00 GMT"))).toBe(ms);
  });
});
