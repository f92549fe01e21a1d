import { afterEach, describe, expect, it, vi } from "vitest";
import { recordingFetch, type RecordedRequest } from "../testing/recordingFetch";
import { scriptedStream, sseResponse } from "../testing/sseResponse";
import { DesktopApiClient } from "./DesktopApiClient";
import { ErroDoServidor } from "./errors";
import type { ApiClient } from "./ApiClient";

const base = "https://chat.example.test";

afterEach(() => vi.unstubAllGlobals());

function setup(answer: (request: RecordedRequest) => Response | Promise<Response> = () => Response.json({})) {
  const recorder = recordingFetch(answer);
  vi.stubGlobal("fetch", recorder.fetch);
  return { api: new DesktopApiClient(base, "tok", () => undefined), requests: recorder.requests };
}

async function collect<T>(iterable: AsyncIterable<T>): Promise<T[]> {
  const out: T[] = [];
  for await (const value of iterable) out.push(value);
  return out;
}

type Shape = {
  call: (api: ApiClient) => Promise<unknown>;
  method: string;
  path: string;
  /** The JSON body sent, "none" for no body at all. */
  body?: unknown;
  noStore?: boolean;
  answer?: unknown;
  result?: unknown;
};

const nothing = undefined;

// One row per member: what goes out and what comes back.
const catalogue: Record<string, Shape> = {
  "stop with a spoken text": {
    call: (api) => api.stop("m1", "olá"),
    method: "POST",
    path: "/api/chat/stop",
    body: { messageId: "m1", spokenText: "olá" },
    result: nothing,
  },
  "stop with an empty spoken text still sends it": {
    call: (api) => api.stop("m1", ""),
    method: "POST",
    path: "/api/chat/stop",
    body: { messageId: "m1", spokenText: "" },
  },
  "stop without a spoken text": {
    call: (api) => api.stop("m1"),
    method: "POST",
    path: "/api/chat/stop",
    body: { messageId: "m1" },
  },
  "warmup reports the desktop origin": {
    call: (api) => api.warmup({ gatilho: "abrir" }),
    method: "POST",
    path: "/api/chat/warmup",
    body: { origem: "desktop", gatilho: "abrir" },
    result: nothing,
  },
  models: {
    call: (api) => api.models(),
    method: "GET",
    path: "/api/models",
    body: "none",
    answer: { models: [{ spec: "vorn/a" }] },
    result: [{ spec: "vorn/a" }],
  },
  feedback: {
    call: (api) => api.feedback({ messageId: "m1", rating: "up" }),
    method: "POST",
    path: "/api/feedback",
    body: { messageId: "m1", rating: "up" },
    result: nothing,
  },
  "voice.synthesize": {
    call: async (api) => {
      const speech = await api.voice.synthesize("olá", { voice: "a" });
      return { ...speech, audio: speech.audio.byteLength };
    },
    method: "POST",
    path: "/api/voice/tts",
    body: { text: "olá", voice: "a" },
    answer: { any: 1 },
    result: { audio: 9, format: "wav", sampleRate: 24000 },
  },
  "voice.voices": {
    call: (api) => api.voice.voices(),
    method: "GET",
    path: "/api/voice/tts",
    answer: { voices: ["a"] },
    result: ["a"],
  },
  "conversations.list without options ends in ?": {
    call: (api) => api.conversations.list(),
    method: "GET",
    path: "/api/conversations?",
    body: "none",
    answer: { conversations: [{ id: "c" }] },
    result: [{ id: "c" }],
  },
  "conversations.list with archived and a search text, form-encoded": {
    call: (api) => api.conversations.list({ archived: true, search: "a b&c" }),
    method: "GET",
    path: "/api/conversations?archived=true&search=a+b%26c",
  },
  "conversations.list with an empty search leaves the key out": {
    call: (api) => api.conversations.list({ archived: false, search: "" }),
    method: "GET",
    path: "/api/conversations?",
  },
  "conversations.listPage with a cursor only": {
    call: (api) => api.conversations.listPage({ cursor: "k 1" }),
    method: "GET",
    path: "/api/conversations?limit=60&cursor=k+1",
    answer: { conversations: [{ id: "c" }], nextCursor: "n" },
    result: { items: [{ id: "c" }], nextCursor: "n" },
  },
  "conversations.listPage with every key in order": {
    call: (api) => api.conversations.listPage({ cursor: "k", limit: 5, archived: true }),
    method: "GET",
    path: "/api/conversations?archived=true&limit=5&cursor=k",
  },
  "conversations.get inserts the id as is": {
    call: (api) => api.conversations.get("c/1#msg-2"),
    method: "GET",
    path: "/api/conversations/c/1#msg-2",
    answer: { conversation: { id: "c" }, messages: [] },
    result: { conversation: { id: "c" }, messages: [] },
  },
  "conversations.update": {
    call: (api) => api.conversations.update("c1", { title: "T" }),
    method: "PATCH",
    path: "/api/conversations/c1",
    body: { title: "T" },
    answer: { conversation: { id: "c1" } },
    result: { id: "c1" },
  },
  "conversations.remove": {
    call: (api) => api.conversations.remove("c1"),
    method: "DELETE",
    path: "/api/conversations/c1",
    body: "none",
  },
  "conversations.switchBranch": {
    call: (api) => api.conversations.switchBranch("c1", "m2"),
    method: "POST",
    path: "/api/conversations/c1/leaf",
    body: { messageId: "m2" },
    answer: { messages: [1] },
    result: [1],
  },
  "conversations.getShare": {
    call: (api) => api.conversations.getShare("c1"),
    method: "GET",
    path: "/api/conversations/c1/share",
    answer: { url: "u" },
    result: { url: "u" },
  },
  "conversations.createShare sends no body": {
    call: (api) => api.conversations.createShare("c1"),
    method: "POST",
    path: "/api/conversations/c1/share",
    body: "none",
    answer: { url: "u" },
    result: { url: "u" },
  },
  "conversations.revokeShare": {
    call: (api) => api.conversations.revokeShare("c1"),
    method: "DELETE",
    path: "/api/conversations/c1/share",
  },
  "conversations.searchAll percent-encodes the text": {
    call: (api) => api.conversations.searchAll("a b/ç"),
    method: "GET",
    path: "/api/search?q=a%20b%2F%C3%A7",
    answer: { conversations: [], messages: [] },
    result: { conversations: [], messages: [] },
  },
  "conversations.listGroups": {
    call: (api) => api.conversations.listGroups(),
    method: "GET",
    path: "/api/groups",
    answer: { groups: [1] },
    result: [1],
  },
  "conversations.createGroup": {
    call: (api) => api.conversations.createGroup("G"),
    method: "POST",
    path: "/api/groups",
    body: { name: "G" },
    answer: { group: { id: "g" } },
    result: { id: "g" },
  },
  "conversations.updateGroup": {
    call: (api) => api.conversations.updateGroup("g1", { memory: "m" }),
    method: "PATCH",
    path: "/api/groups/g1",
    body: { memory: "m" },
    answer: { group: { id: "g1" } },
    result: { id: "g1" },
  },
  "conversations.removeGroup": {
    call: (api) => api.conversations.removeGroup("g1"),
    method: "DELETE",
    path: "/api/groups/g1",
  },
  "artifacts.list": {
    call: (api) => api.artifacts.list(),
    method: "GET",
    path: "/api/artifacts",
    answer: { artifacts: [1] },
    result: [1],
  },
  "artifacts.create": {
    call: (api) => api.artifacts.create({ title: "T", kind: "code", content: "x" }),
    method: "POST",
    path: "/api/artifacts",
    body: { title: "T", kind: "code", content: "x" },
    answer: { artifact: { id: "a" } },
    result: { id: "a" },
  },
  "artifacts.update": {
    call: (api) => api.artifacts.update("a1", { title: "U" }),
    method: "PATCH",
    path: "/api/artifacts/a1",
    body: { title: "U" },
    answer: { artifact: { id: "a1" } },
    result: { id: "a1" },
  },
  "artifacts.remove": { call: (api) => api.artifacts.remove("a1"), method: "DELETE", path: "/api/artifacts/a1" },
  "work.create forces chat to true": {
    call: (api) => api.work.create({ goal: "g", chat: false }),
    method: "POST",
    path: "/api/work/tasks",
    body: { goal: "g", chat: true },
    answer: { id: "t", conversationId: "c" },
    result: { id: "t", conversationId: "c" },
  },
  "work.status keeps only exact true values": {
    call: (api) => api.work.status(),
    method: "GET",
    path: "/api/work/tasks",
    noStore: true,
    answer: {
      available: true,
      sessions: "true",
      approvalMode: "AUTOMATICO",
      semSite: 1,
      anexos: true,
      ferramentas: { sandbox: true },
      extra: 1,
    },
    result: { available: true, sessions: false, approvalMode: "manual", semSite: false, anexos: true, sandbox: true },
  },
  "work.status reads automatico": {
    call: (api) => api.work.status(),
    method: "GET",
    path: "/api/work/tasks",
    noStore: true,
    answer: { approvalMode: "automatico", ferramentas: null },
    result: {
      available: false,
      sessions: false,
      approvalMode: "automatico",
      semSite: false,
      anexos: false,
      sandbox: false,
    },
  },
  "work.read percent-encodes the id": {
    call: (api) => api.work.read("t/1"),
    method: "GET",
    path: "/api/work/tasks/t%2F1",
    noStore: true,
    answer: { id: "t/1" },
    result: { id: "t/1" },
  },
  "work.decide with always-allow": {
    call: (api) => api.work.decide("t1", "approve", 4, { sempre: true }),
    method: "POST",
    path: "/api/work/tasks/t1",
    body: { action: "approve", ticket: 4, sempre: true },
    result: nothing,
  },
  "work.decide without always-allow sends no sempre key": {
    call: (api) => api.work.decide("t1", "deny", "p1"),
    method: "POST",
    path: "/api/work/tasks/t1",
    body: { action: "deny", ticket: "p1" },
  },
  "work.session defaults after to 0": {
    call: (api) => api.work.session("s/1"),
    method: "GET",
    path: "/api/work/sessions/s%2F1?after=0",
    noStore: true,
    answer: { sessao: {}, eventos: [] },
    result: { sessao: {}, eventos: [] },
  },
  "work.session inserts after as is": {
    call: (api) => api.work.session("s1", 12),
    method: "GET",
    path: "/api/work/sessions/s1?after=12",
    noStore: true,
  },
  "work.message": {
    call: (api) => api.work.message("s1", { texto: "x", requestId: "r" }),
    method: "POST",
    path: "/api/work/sessions/s1/mensagens",
    body: { texto: "x", requestId: "r" },
    answer: { entregue: "agora" },
    result: { entregue: "agora" },
  },
  "work.continue": {
    call: (api) => api.work.continue("s1", "r1"),
    method: "POST",
    path: "/api/work/sessions/s1/continuar",
    body: { requestId: "r1" },
    answer: {},
    result: {},
  },
  "work.setMode": {
    call: (api) => api.work.setMode("s1", "automatico"),
    method: "PATCH",
    path: "/api/work/sessions/s1",
    body: { modoAprovacao: "automatico" },
    result: nothing,
  },
  "work.setConectores": {
    call: (api) => api.work.setConectores("s1", ["a"]),
    method: "PATCH",
    path: "/api/work/sessions/s1",
    body: { conectores: ["a"] },
  },
  "work.sessions without keys": {
    call: (api) => api.work.sessions(),
    method: "GET",
    path: "/api/work/sessions?",
    noStore: true,
  },
  "work.sessions with both keys": {
    call: (api) => api.work.sessions({ cursor: "c 2", filtro: "ativas" }),
    method: "GET",
    path: "/api/work/sessions?filtro=ativas&cursor=c+2",
    noStore: true,
    answer: { sessoes: [], nextCursor: null },
    result: { sessoes: [], nextCursor: null },
  },
  "work.audit": {
    call: (api) => api.work.audit("s1"),
    method: "GET",
    path: "/api/work/sessions/s1/audit",
    noStore: true,
    answer: { entradas: [1] },
    result: [1],
  },
  "work.files": {
    call: (api) => api.work.files("s1"),
    method: "GET",
    path: "/api/work/sessions/s1/files",
    noStore: true,
    answer: { ficheiros: [1] },
    result: [1],
  },
  "work.saveToLibrary sends no body": {
    call: (api) => api.work.saveToLibrary("f 1"),
    method: "POST",
    path: "/api/work/files/f%201/biblioteca",
    body: "none",
    answer: { ok: true },
    result: { ok: true },
  },
  "work.preferences": {
    call: (api) => api.work.preferences(),
    method: "GET",
    path: "/api/work/preferences",
    noStore: true,
    answer: { modoAprovacao: "manual" },
    result: { modoAprovacao: "manual" },
  },
  "work.setPreferences": {
    call: (api) => api.work.setPreferences({ notificar: true }),
    method: "PATCH",
    path: "/api/work/preferences",
    body: { notificar: true },
    answer: { notificar: true },
    result: { notificar: true },
  },
  "work.conectores": {
    call: (api) => api.work.conectores(),
    method: "GET",
    path: "/api/work/conectores",
    noStore: true,
    answer: { conectores: [1] },
    result: [1],
  },
  "work.agendamentos.listar": {
    call: (api) => api.work.agendamentos.listar(),
    method: "GET",
    path: "/api/work/schedules",
    noStore: true,
    answer: { agendamentos: [], limites: {} },
    result: { agendamentos: [], limites: {} },
  },
  "work.agendamentos.criar": {
    call: (api) => api.work.agendamentos.criar({ titulo: "T" }),
    method: "POST",
    path: "/api/work/schedules",
    body: { titulo: "T" },
    answer: { agendamento: { id: "a" } },
    result: { id: "a" },
  },
  "work.agendamentos.atualizar": {
    call: (api) => api.work.agendamentos.atualizar("a/1", { estado: "pausado" }),
    method: "PATCH",
    path: "/api/work/schedules/a%2F1",
    body: { estado: "pausado" },
    answer: { agendamento: { id: "a/1" } },
    result: { id: "a/1" },
  },
  "work.agendamentos.apagar": {
    call: (api) => api.work.agendamentos.apagar("a1"),
    method: "DELETE",
    path: "/api/work/schedules/a1",
    result: nothing,
  },
  "work.agendamentos.executar": {
    call: (api) => api.work.agendamentos.executar("a1", "r1"),
    method: "POST",
    path: "/api/work/schedules/a1/run",
    body: { requestId: "r1" },
    answer: { execucao: { id: "e" } },
    result: { id: "e" },
  },
  "work.agendamentos.execucoes without a cursor": {
    call: (api) => api.work.agendamentos.execucoes("a1"),
    method: "GET",
    path: "/api/work/schedules/a1/runs",
    noStore: true,
  },
  "work.agendamentos.execucoes with a cursor": {
    call: (api) => api.work.agendamentos.execucoes("a1", "x y"),
    method: "GET",
    path: "/api/work/schedules/a1/runs?cursor=x%20y",
    noStore: true,
  },
  "work.processor": {
    call: (api) => api.work.processor("or van"),
    method: "GET",
    path: "/api/work/processor?brand=or%20van",
    noStore: true,
    answer: { processor: { model: "m" } },
    result: { model: "m" },
  },
  "workLive.command": {
    call: (api) => api.workLive.command("t1", { tipo: "assumir" }),
    method: "POST",
    path: "/api/work/tasks/t1/ao-vivo",
    body: { tipo: "assumir" },
    answer: { estado: {} },
    result: { estado: {} },
  },
  "workLive.keyframes": {
    call: (api) => api.workLive.keyframes("t1"),
    method: "GET",
    path: "/api/work/tasks/t1/replay",
    noStore: true,
    answer: { keyframes: [1] },
    result: [1],
  },
  "workLive.keyframe inserts the number as is": {
    call: async (api) => (await api.workLive.keyframe("t/1", 3)).size,
    method: "GET",
    path: "/api/work/tasks/t%2F1/replay/3",
    noStore: true,
    answer: {},
    result: 2,
  },
  "workSessions.list": {
    call: (api) => api.workSessions.list(),
    method: "GET",
    path: "/api/work/saved-sessions",
    noStore: true,
    answer: { sessions: [1] },
    result: [1],
  },
  "workSessions.update": {
    call: (api) => api.workSessions.update("s/1", false),
    method: "PATCH",
    path: "/api/work/saved-sessions/s%2F1",
    body: { enabled: false },
    result: nothing,
  },
  "workSessions.remove": {
    call: (api) => api.workSessions.remove("s1"),
    method: "DELETE",
    path: "/api/work/saved-sessions/s1",
    body: "none",
  },
};

describe("ApiClient endpoint catalogue", () => {
  it.each(Object.entries(catalogue))("%s", async (_name, shape) => {
    const { api, requests } = setup(() => Response.json(shape.answer ?? {}));
    const result = await shape.call(api);
    expect(requests).toHaveLength(1);
    const [request] = requests;
    expect(request!.method).toBe(shape.method);
    expect(request!.url).toBe(base + shape.path);
    expect(request!.headers.get("authorization")).toBe("Bearer tok");
    expect(request!.headers.get("x-vorn-client")).toMatch(/^vadivari-desktop\/0\.5\.8 \(/);
    expect(request!.cache).toBe(shape.noStore ? "no-store" : undefined);
    if (shape.body === "none") {
      expect(request!.body).toBeUndefined();
    } else if (shape.body !== undefined) {
      expect(request!.headers.get("content-type")).toBe("application/json");
      expect(JSON.parse(request!.body as string)).toEqual(shape.body);
    }
    if ("result" in shape) expect(result).toEqual(shape.result);
  });

  it("keeps its client when a namespace is held apart", async () => {
    const { api, requests } = setup(() => Response.json({ conectores: [] }));
    const { work } = api;
    await work.conectores();
    expect(requests[0]?.url).toBe(`${base}/api/work/conectores`);
  });
});

describe("ApiClient failures", () => {
  it.each<[string, (api: ApiClient) => Promise<unknown>]>([
    ["a member that returns a list", (api) => api.models()],
    ["a member that returns nothing", (api) => api.conversations.remove("c1")],
    ["a member that answers null only on 404", (api) => api.work.read("t1")],
    ["feedback", (api) => api.feedback({})],
  ])("%s throws the server's error for a failure status", async (_name, call) => {
    const { api } = setup(() =>
      Response.json({ error: { message: "Sem acesso.", code: "forbidden" } }, { status: 403 }),
    );
    const error = await call(api).catch((failure: unknown) => failure);
    expect(error).toBeInstanceOf(ErroDoServidor);
    expect(error).toMatchObject({ message: "Sem acesso.", status: 403, code: "forbidden" });
  });

  it("a 500 without a message throws the generic text", async () => {
    const { api } = setup(() => new Response("oops", { status: 500 }));
    await expect(api.work.read("t1")).rejects.toThrow("O servidor não respondeu. Tenta de novo.");
  });

  it.each<[string, (api: ApiClient) => Promise<unknown>, unknown]>([
    ["work.read", (api) => api.work.read("t1"), null],
    ["work.session", (api) => api.work.session("s1"), null],
    ["work.processor", (api) => api.work.processor("orvan"), null],
    ["workLive.keyframes", (api) => api.workLive.keyframes("t1"), []],
  ])("%s answers its empty value on 404", async (_name, call, expected) => {
    const { api } = setup(() => Response.json({ error: "não existe" }, { status: 404 }));
    await expect(call(api)).resolves.toEqual(expected);
  });

  it("a successful answer that is not JSON fails with the platform's parse error", async () => {
    const { api } = setup(() => new Response("<html>", { status: 200 }));
    await expect(api.models()).rejects.toBeInstanceOf(SyntaxError);
  });

  it("feedback needs a JSON answer", async () => {
    const { api } = setup(() => new Response(null, { status: 204 }));
    await expect(api.feedback({ rating: "up" })).rejects.toBeInstanceOf(SyntaxError);
  });

  it("warmup ignores the answer's status and cancels its body", async () => {
    const body = scriptedStream(["x"]);
    const { api } = setup(() => new Response(body.stream, { status: 503 }));
    await expect(api.warmup({ gatilho: "visivel" })).resolves.toBeUndefined();
    await vi.waitFor(() => expect(body.cancelled()).toBe(true));
  });
});

describe("work.fileBlob", () => {
  it.each([
    "/api/work/files/",
    "/api/work/files/f1?x=1",
    "/api/work/files/f1#a",
    "/api/work/other/f1",
    "https://evil.test/api/work/files/f1",
    "//evil.test/api/work/files/f1",
    "/api/work/files/../../api/me",
    "/api/work/files/%2e%2E/me",
    "/api/work/files/a\\..\\b",
    "/api/work/files/a\u0000b",
    "api/work/files/f1",
  ])("refuses %j without a request", async (path) => {
    const { api, requests } = setup();
    await expect(api.work.fileBlob(path)).rejects.toThrow("Ficheiro inválido.");
    expect(requests).toHaveLength(0);
  });

  it.each(["/api/work/files/f1", "/api/work/files/f1/preview/pdf", "/api/work/files/f1/preview/2"])(
    "fetches %j without the cache",
    async (path) => {
      const { api, requests } = setup(() => new Response("PDF", { status: 200 }));
      const blob = await api.work.fileBlob(path);
      expect(await blob.text()).toBe("PDF");
      expect(requests[0]?.url).toBe(base + path);
      expect(requests[0]?.cache).toBe("no-store");
    },
  );
});

describe("files, uploads and voice", () => {
  it("file percent-encodes the id and gives up after 30 seconds", async () => {
    vi.useFakeTimers();
    try {
      const { api, requests } = setup(
        (request) =>
          new Promise<Response>((_resolve, reject) =>
            request.signal?.addEventListener("abort", () => reject(request.signal?.reason)),
          ),
      );
      const pending = api.file("a/b").catch((error: unknown) => error);
      await vi.advanceTimersByTimeAsync(30_000);
      const error = await pending;
      expect(requests[0]?.url).toBe(`${base}/api/files/a%2Fb`);
      expect((error as DOMException).name).toBe("TimeoutError");
    } finally {
      vi.useRealTimers();
    }
  });

  it("file also stops on the caller's signal", async () => {
    const { api } = setup(
      (request) =>
        new Promise<Response>((_resolve, reject) =>
          request.signal?.addEventListener("abort", () => reject(request.signal?.reason)),
        ),
    );
    const controller = new AbortController();
    const pending = api.file("f1", controller.signal);
    controller.abort("saiu");
    await expect(pending).rejects.toBe("saiu");
  });

  it("upload sends the file under its own name and a non-empty conversation id", async () => {
    const { api, requests } = setup(() => Response.json({ attachment: { id: "a1" } }));
    await expect(api.upload(new File(["x"], "nota.txt"), "c1")).resolves.toEqual({ id: "a1" });
    await api.upload(new File(["x"], "nota.txt"), "");
    const [first, second] = requests.map((request) => request.body as FormData);
    expect(requests[0]?.url).toBe(`${base}/api/files/upload`);
    expect(requests[0]?.headers.has("content-type")).toBe(false);
    expect((first!.get("file") as File).name).toBe("nota.txt");
    expect(first!.get("conversationId")).toBe("c1");
    expect(second!.has("conversationId")).toBe(false);
  });

  it("voice.transcribe names the clip and leaves empty options out", async () => {
    const { api, requests } = setup(() => Response.json({ text: "olá" }));
    await expect(api.voice.transcribe(new Blob(["RIFF"]), { language: "", prompt: "p" })).resolves.toEqual({
      text: "olá",
    });
    const form = requests[0]?.body as FormData;
    expect(requests[0]?.url).toBe(`${base}/api/voice/stt`);
    expect((form.get("audio") as File).name).toBe("clip.wav");
    expect(form.has("language")).toBe(false);
    expect(form.get("prompt")).toBe("p");
  });

  it("voice.synthesize reads the format and rate headers", async () => {
    const { api } = setup(
      () => new Response(new Uint8Array([1, 2, 3]), { headers: { "x-audio-format": "pcm", "x-sample-rate": "16000" } }),
    );
    const speech = await api.voice.synthesize("olá");
    expect(speech.format).toBe("pcm");
    expect(speech.sampleRate).toBe(16000);
    expect(new Uint8Array(speech.audio)).toEqual(new Uint8Array([1, 2, 3]));
  });
});

describe("streams", () => {
  it("send reads the ids from the headers and the reply from the body", async () => {
    const { api, requests } = setup(() =>
      sseResponse(['data: {"type":"delta","text":"a"}\n\n', 'data: {"type":"done"}\n\n'], {
        headers: { "x-conversation-id": "c1", "x-message-id": "m1" },
      }),
    );
    const handle = await api.send({ content: [] });
    expect(requests[0]).toMatchObject({ method: "POST", url: `${base}/api/chat` });
    expect(JSON.parse(requests[0]?.body as string)).toEqual({ content: [] });
    expect(handle.conversationId).toBe("c1");
    expect(handle.messageId).toBe("m1");
    expect(await collect(handle.events)).toEqual([{ type: "delta", text: "a" }, { type: "done" }]);
  });

  it("send without the ids gives empty texts, and disconnect closes the unread body", async () => {
    const body = scriptedStream(['data: {"type":"delta"}\n\n']);
    const { api } = setup(() => new Response(body.stream, { headers: { "content-type": "text/event-stream" } }));
    const handle = await api.send({});
    expect(handle.conversationId).toBe("");
    expect(handle.messageId).toBe("");
    handle.disconnect();
    await vi.waitFor(() => expect(body.cancelled()).toBe(true));
  });

  it.each<[string, () => Response, string]>([
    ["a failure status", () => Response.json({ error: "Limite." }, { status: 429 }), "Limite."],
    ["an answer without a body", () => new Response(null, { status: 200 }), "O servidor não respondeu. Tenta de novo."],
  ])("send throws the server's error for %s", async (_name, answer, message) => {
    const { api } = setup(answer);
    await expect(api.send({})).rejects.toMatchObject({ name: "ErroDoServidor", message });
  });

  it("resume inserts both parameters as is and yields the events", async () => {
    const { api, requests } = setup(() => sseResponse(['data: {"type":"delta","text":"b"}\n\n']));
    expect(await collect(api.resume("m/1", 42))).toEqual([{ type: "delta", text: "b" }]);
    expect(requests[0]).toMatchObject({ method: "GET", url: `${base}/api/chat/m/1/stream?cursor=42` });
  });

  it.each<[string, () => Response, string]>([
    ["a failure status", () => Response.json({ error: "x" }, { status: 404 }), "resume HTTP 404"],
    ["an answer without a body", () => new Response(null, { status: 200 }), "resume HTTP 200"],
  ])("resume fails plainly for %s", async (_name, answer, message) => {
    const { api } = setup(answer);
    const error = await api
      .resume("m1", 0)
      .next()
      .catch((failure: unknown) => failure);
    expect(error).not.toBeInstanceOf(ErroDoServidor);
    expect((error as Error).message).toBe(message);
  });

  it("workEvents asks for an event stream, encodes the session and yields task events only", async () => {
    const { api, requests } = setup(() =>
      sseResponse(['data: {"seq":5,"tipo":"passo","em":"t"}\n\ndata: {"seq":"6","tipo":"x","em":"t"}\n\n']),
    );
    const controller = new AbortController();
    expect(await collect(api.work.events("s/1", 4, controller.signal))).toEqual([{ seq: 5, tipo: "passo", em: "t" }]);
    expect(requests[0]?.url).toBe(`${base}/api/work/sessions/s%2F1/events?after=4`);
    expect(requests[0]?.headers.get("accept")).toBe("text/event-stream");
    expect(requests[0]?.cache).toBe("no-store");
    expect(requests[0]?.signal).toBe(controller.signal);
  });

  it("liveEvents yields objects with a member t only, and sends no accept header", async () => {
    const { api, requests } = setup(() =>
      sseResponse([
        'data: {"t":"frame","w":1}\n\ndata: [1,2]\n\ndata: "t"\n\n',
        'data: {"t":null}\n\ndata: {"x":1}\n\ndata: {"t":"fim"}',
      ]),
    );
    expect(await collect(api.workLive.connect("t/1"))).toEqual([{ t: "frame", w: 1 }, { t: null }, { t: "fim" }]);
    expect(requests[0]?.url).toBe(`${base}/api/work/tasks/t%2F1/ao-vivo`);
    expect(requests[0]?.headers.has("accept")).toBe(false);
    expect(requests[0]?.cache).toBe("no-store");
  });

  it.each<[string, (api: ApiClient) => AsyncGenerator]>([
    ["workEvents", (api) => api.workEvents("s1", 0)],
    ["liveEvents", (api) => api.liveEvents("t1")],
  ])("%s throws the server's error before yielding anything", async (_name, open) => {
    const { api } = setup(() => Response.json({ error: "Ocupado." }, { status: 503 }));
    await expect(open(api).next()).rejects.toMatchObject({ name: "ErroDoServidor", message: "Ocupado.", status: 503 });
  });

  it("leaving a task event loop early closes the stream", async () => {
    const body = scriptedStream(['data: {"seq":1,"tipo":"a","em":"t"}\n\n', 'data: {"seq":2,"tipo":"a","em":"t"}\n\n']);
    const { api } = setup(() => new Response(body.stream));
    for await (const event of api.workEvents("s1", 0)) {
      expect(event.seq).toBe(1);
      break;
    }
    expect(body.cancelled()).toBe(true);
  });
});
