// @vitest-environment node
// The client against the stand-in service over real HTTP: one call of each namespace, streams, cut streams and
// the failure rules.
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { STANDIN_TOKEN, startStandin, type Standin } from "../../../tests/standin/server.mjs";
import { DesktopApiClient } from "./DesktopApiClient";
import { ErroDoServidor } from "./errors";

let standin: Standin;
let signedOut: ReturnType<typeof vi.fn<() => void>>;
let api: DesktopApiClient;

beforeAll(async () => {
  standin = await startStandin();
});
afterAll(() => standin.close());
beforeEach(() => {
  standin.reset();
  signedOut = vi.fn<() => void>();
  api = new DesktopApiClient(standin.url, STANDIN_TOKEN, signedOut);
});

async function collect<T>(iterable: AsyncIterable<T>): Promise<T[]> {
  const out: T[] = [];
  for await (const value of iterable) out.push(value);
  return out;
}

function deltas(events: unknown[]): string {
  return events
    .filter((event): event is { type: string; text: string } => (event as { type?: string }).type === "delta")
    .map((event) => event.text)
    .join("");
}

describe("one call of each namespace", () => {
  it("sends the token and the client header the stand-in logs", async () => {
    const models = await api.models();
    expect(models.map((model) => model.spec)).toContain("vorn/mirelle-1");
    const [entry] = standin.log;
    expect(entry?.headers.authorization).toBe(`Bearer ${STANDIN_TOKEN}`);
    expect(entry?.headers["x-vorn-client"]).toMatch(/^vadivari-desktop\/0\.5\.8 \(/);
  });

  it.each<[string, (client: DesktopApiClient) => Promise<unknown>, (value: unknown) => void]>([
    [
      "conversations",
      (client) => client.conversations.list(),
      (value) => expect(value).toEqual([expect.objectContaining({ title: "Boas-vindas" })]),
    ],
    [
      "artifacts",
      (client) => client.artifacts.list(),
      (value) => expect(value).toEqual([expect.objectContaining({ title: "Notas" })]),
    ],
    ["voice", (client) => client.voice.voices(), (value) => expect(value).toHaveLength(2)],
    [
      "work",
      (client) => client.work.status(),
      (value) => expect(value).toMatchObject({ available: true, approvalMode: "manual" }),
    ],
    [
      "workLive (no replay yet is a 404)",
      (client) => client.workLive.keyframes("t999"),
      (value) => expect(value).toEqual([]),
    ],
    [
      "workSessions",
      (client) => client.workSessions.list(),
      (value) => expect(value).toEqual([expect.objectContaining({ origin: "https://exemplo.pt" })]),
    ],
  ])("%s", async (_name, call, check) => {
    check(await call(api));
  });

  it("uploads a file and reads it back", async () => {
    const attachment = await api.upload(new File(["olá"], "nota.txt", { type: "text/plain" }), "");
    expect(attachment).toMatchObject({ fileName: "nota.txt", mediaType: "text/plain" });
    expect(await (await api.file(String(attachment.id))).text()).toBe("olá");
  });
});

describe("reply streams", () => {
  it("sends a message, reads the reply and resumes it from a cursor", async () => {
    const handle = await api.send({ content: [{ type: "text", text: "Olá" }] });
    expect(handle.conversationId).not.toBe("");
    const events = await collect(handle.events);
    const text = deltas(events);
    expect(events.at(-1)).toMatchObject({ type: "done" });
    expect(deltas(await collect(api.resume(handle.messageId, 7)))).toBe(text.slice(7));
    const { messages } = await api.conversations.get(handle.conversationId);
    expect(messages.map((message) => message.text)).toEqual(["Olá", text]);
  });

  it("a stream cut after some events ends the sequence with the read failure", async () => {
    standin.faults.add({ path: "/api/chat", cutAfterEvents: 3 });
    const handle = await api.send({ content: [{ type: "text", text: "Olá" }] });
    const seen: unknown[] = [];
    await expect(
      (async () => {
        for await (const event of handle.events) seen.push(event);
      })(),
    ).rejects.toThrow();
    expect(seen).toHaveLength(3);
  });

  it("a stream cut inside a character still delivers the events before it, whole", async () => {
    const status = 'data: {"type":"status","text":"A pensar…"}\n\n';
    // One byte into the two-byte "«" of the reply's first delta.
    const beforeQuote = 'data: {"type":"delta","text":"Recebi: ';
    standin.faults.add({ path: "/api/chat/*", cutAfterBytes: Buffer.byteLength(status + beforeQuote) + 1 });
    const handle = await api.send({ content: [{ type: "text", text: "x" }] });
    const messageId = handle.messageId;
    await collect(handle.events).catch(() => undefined);
    const seen: unknown[] = [];
    await expect(
      (async () => {
        for await (const event of api.resume(messageId, 0)) seen.push(event);
      })(),
    ).rejects.toThrow();
    expect(seen).toEqual([{ type: "status", text: "A pensar…" }]);
  });

  it("a resume of an unknown reply fails plainly", async () => {
    await expect(api.resume("m999", 0).next()).rejects.toThrow("resume HTTP 404");
  });

  it("follows a task from creation to its end", async () => {
    const created = await api.work.create({ goal: "Marcar consulta", url: "https://exemplo.pt", requestId: "r1" });
    const events: number[] = [];
    const following = (async () => {
      for await (const event of api.work.events(String(created.sessionId), 0)) events.push(event.seq);
    })();
    const pending = created.pending as { id: string };
    await api.work.decide(String(created.id), "approve", pending.id);
    await following;
    expect(events).toEqual(events.map((_seq, index) => index + 1));
    expect(await api.work.read(String(created.id))).toMatchObject({ status: "done" });
  });
});

describe("failures", () => {
  it("a 401 signs out before the caller sees the error", async () => {
    const client = new DesktopApiClient(standin.url, "not_a_known_token_1234567890", signedOut);
    await expect(client.artifacts.list()).rejects.toThrow("sessão expirada — autoriza o dispositivo outra vez");
    expect(signedOut).toHaveBeenCalledTimes(1);
  });

  it.each<[string, Record<string, unknown>, string]>([
    [
      "a 429 with an array body and retry-after",
      { status: 429, body: [], headers: { "retry-after": "2" } },
      "Demasiados pedidos seguidos. Espera um pouco e tenta de novo.",
    ],
    ["a 429 without a body", { status: 429 }, "O servidor não respondeu. Tenta de novo."],
    [
      "a 502 with an HTML page",
      { status: 502, bodyText: "<h1>Bad gateway</h1>" },
      "O servidor não respondeu. Tenta de novo.",
    ],
    [
      "a blank message and a known code",
      { status: 413, body: { error: { message: " ", code: "export_too_large" } } },
      "Esta conversa é demasiado longa para PDF. Exporta-a em Markdown ou JSON.",
    ],
  ])("%s", async (_name, fault, message) => {
    standin.faults.add({ path: "/api/groups", ...fault });
    const error = await api.conversations.listGroups().catch((failure: unknown) => failure);
    expect(error).toBeInstanceOf(ErroDoServidor);
    expect((error as ErroDoServidor).message).toBe(message);
    expect(signedOut).not.toHaveBeenCalled();
  });

  it("a task the service does not know reads as null; its own error text otherwise", async () => {
    expect(await api.work.read("t999")).toBeNull();
    await expect(api.work.decide("t999", "stop", undefined)).rejects.toThrow("Tarefa não encontrada.");
  });
});
