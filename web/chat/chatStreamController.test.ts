import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ChatStreamController, stillFinishingText } from "./chatStreamController";
import { createChatStore } from "./store/useChatStore";
import { delta, done, FakeChatTransport, FakeFrames, PushStream } from "./testing/fakeChatTransport";
import { message } from "./testing/messageFixture";

const interrupted = "A ligação foi interrompida. Volta a abrir a conversa para retomar.";

function setup() {
  const store = createChatStore();
  const transport = new FakeChatTransport();
  const frames = new FakeFrames();
  const toasts: string[] = [];
  const urls: string[] = [];
  const created: string[] = [];
  const chat = new ChatStreamController({
    store,
    transport,
    frames,
    platform: { replaceUrl: (path) => urls.push(path) },
    notify: { error: (text) => toasts.push(text) },
    onConversationCreated: (id) => created.push(id),
  });
  return { store, transport, frames, toasts, urls, created, chat, state: () => store.getState() };
}

const settle = () => vi.advanceTimersByTimeAsync(0);

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe("send", () => {
  it("posts nothing for an empty text without attachments", async () => {
    const t = setup();
    await t.chat.send("");
    expect(t.transport.sent).toEqual([]);
    expect(t.state().messages).toEqual([]);
  });

  it("shows the user's message at once and posts the request of a new conversation", async () => {
    const t = setup();
    const stream = new PushStream();
    let answer!: () => void;
    t.transport.sendAnswers.push(
      () => new Promise((resolve) => (answer = () => resolve({ conversationId: "c9", messageId: "r1", stream }))),
    );
    const sending = t.chat.send("Olá", { profile: "balanced", reasoning: "off", temporary: false });
    await settle();
    expect(t.state()).toMatchObject({ pending: true, messages: [{ role: "user", text: "Olá", parentId: null }] });
    expect(t.transport.sent).toEqual([
      { content: [{ type: "text", text: "Olá" }], profile: "balanced", reasoning: "off" },
    ]);

    answer();
    await settle();
    expect(t.state()).toMatchObject({ conversationId: "c9", streamingId: "r1", pending: false });
    stream.push(delta("Bom dia"), done());
    await sending;
    const [user, reply] = t.state().messages;
    expect(reply).toMatchObject({ id: "r1", text: "Bom dia", status: "complete", conversationId: "c9" });
    // The local reply hangs under the message it answers.
    expect(reply?.parentId).toBe(user?.id);
    expect(t.urls).toEqual(["/chat/c9"]);
    expect(t.created).toEqual(["c9"]);
  });

  it("sends attachments as parts in order with their ids, in the open conversation", async () => {
    const t = setup();
    t.state().setThread("c1", [message("u0"), message("a0", { role: "assistant" })]);
    t.transport.sendAnswers.push({ stream: new PushStream().push(done()) });
    await t.chat.send("Vê isto", {
      model: "mock/a",
      reasoning: "low",
      webSearch: true,
      attachments: [
        { id: "f1", fileName: "a.png", mediaType: "image/png" },
        { id: "f2", fileName: "b.pdf", mediaType: "application/pdf", documentId: "d2" },
      ],
    });
    expect(t.transport.sent).toEqual([
      {
        content: [
          { type: "text", text: "Vê isto" },
          { type: "image", mediaType: "image/png", source: { kind: "file", fileId: "f1" } },
          { type: "file", fileId: "f2", fileName: "b.pdf", mediaType: "application/pdf", documentId: "d2" },
        ],
        model: "mock/a",
        reasoning: "low",
        webSearch: true,
        attachmentIds: ["f1", "f2"],
        conversationId: "c1",
      },
    ]);
    expect(t.state().messages[2]).toMatchObject({ role: "user", parentId: "a0", conversationId: "c1" });
    expect(t.urls).toEqual([]);
  });

  it.each([
    [
      "a network failure",
      new TypeError("Failed to fetch"),
      "Sem ligação ao servidor. Verifica a internet e tenta de novo.",
    ],
    [
      "the service's own message",
      Object.assign(new Error("Demasiados pedidos seguidos."), { status: 429 }),
      "Demasiados pedidos seguidos.",
    ],
    ["an error without words", new Error("  "), "Não foi possível enviar. Tenta de novo."],
  ])("a failed POST after %s removes the message and hands the text back", async (_name, failure, text) => {
    const t = setup();
    t.transport.sendAnswers.push(() => Promise.reject(failure));
    const attachments = [{ id: "f1", fileName: "a.txt", mediaType: "text/plain" }];
    await t.chat.send("Olá", { attachments });
    expect(t.state()).toMatchObject({
      messages: [],
      pending: false,
      error: text,
      devolvida: { texto: "Olá", anexos: attachments },
    });
  });

  it("each hand-back gets a new counter even with the same text", async () => {
    const t = setup();
    t.transport.sendAnswers.push(
      () => Promise.reject(new TypeError("x")),
      () => Promise.reject(new TypeError("x")),
    );
    await t.chat.send("Olá");
    const first = t.state().devolvida?.n ?? 0;
    await t.chat.send("Olá");
    expect(t.state().devolvida?.n).toBe(first + 1);
  });

  it("an answer that arrives after the user opened another conversation is disconnected", async () => {
    const t = setup();
    let answer!: () => void;
    t.transport.sendAnswers.push(() => new Promise((resolve) => (answer = () => resolve({ messageId: "r1" }))));
    const sending = t.chat.send("Olá");
    await settle();
    t.state().setThread("c2", [message("x", { conversationId: "c2" })]);
    answer();
    await sending;
    expect(t.transport.disconnected).toEqual(["r1"]);
    // The other conversation is not left waiting for a reply that will never come.
    expect(t.state()).toMatchObject({ conversationId: "c2", pending: false, streamingId: null, error: null });
    expect(t.state().messages.map((m) => m.id)).toEqual(["x"]);
  });

  it("a failed POST after the user opened another conversation changes nothing there", async () => {
    const t = setup();
    let fail!: () => void;
    t.transport.sendAnswers.push(() => new Promise((_resolve, reject) => (fail = () => reject(new TypeError("x")))));
    const sending = t.chat.send("Olá");
    await settle();
    t.state().setThread("c2", []);
    fail();
    await sending;
    expect(t.state()).toMatchObject({ conversationId: "c2", pending: false, error: null, devolvida: null });
  });
});

describe("painting", () => {
  it("changes the store's text at most once per animation frame", async () => {
    const t = setup();
    const stream = new PushStream();
    t.transport.sendAnswers.push({ stream });
    const sending = t.chat.send("Olá");
    await settle();
    const texts: string[] = [];
    const unsubscribe = t.store.subscribe((state, previous) => {
      if (state.streamingText !== previous.streamingText) texts.push(state.streamingText);
    });
    stream.push(delta("a"), delta("b"), delta("c"));
    await settle();
    expect(t.state().streamingText).toBe("");
    expect(t.frames.pending).toBe(1);
    t.frames.flush();
    stream.push(delta("d"));
    await settle();
    t.frames.flush();
    expect(texts).toEqual(["abc", "abcd"]);
    stream.push(delta("e"), done());
    await sending;
    expect(t.frames.pending).toBe(0);
    expect(t.state().messages.at(-1)?.text).toBe("abcde");
    unsubscribe();
  });

  it("a frame that comes after the user left the reply paints nothing", async () => {
    const t = setup();
    const stream = new PushStream();
    t.transport.sendAnswers.push({ stream });
    void t.chat.send("Olá");
    await settle();
    stream.push(delta("a"));
    await settle();
    t.state().setThread("c2", []);
    t.frames.flush();
    expect(t.state().streamingText).toBe("");
  });
});

describe("resuming a broken stream", () => {
  async function brokenAfter(text: string) {
    const t = setup();
    const stream = new PushStream();
    t.transport.sendAnswers.push({ messageId: "r1", stream });
    const sending = t.chat.send("Olá");
    await settle();
    stream.push(delta(text)).end();
    await settle();
    return { ...t, sending };
  }

  it("waits 250, 500 and 1,000 ms before each of the three resumptions, from the characters received", async () => {
    const t = await brokenAfter("Olá 😀");
    expect(t.state().streamingStatus).toBe("A restabelecer a ligação…");
    const delays = [250, 500, 1000];
    for (const [attempt, delay] of delays.entries()) {
      t.transport.resumeAnswers.push(new PushStream().push(delta(`+${attempt}`)).end());
      await vi.advanceTimersByTimeAsync(delay - 1);
      expect(t.transport.resumes).toHaveLength(attempt);
      await vi.advanceTimersByTimeAsync(1);
      expect(t.transport.resumes).toHaveLength(attempt + 1);
    }
    // The cursor counts UTF-16 code units: the emoji is two.
    expect(t.transport.resumes).toEqual([
      { messageId: "r1", cursor: 6 },
      { messageId: "r1", cursor: 8 },
      { messageId: "r1", cursor: 10 },
    ]);
    await vi.advanceTimersByTimeAsync(5000);
    await t.sending;
    expect(t.transport.resumes).toHaveLength(3);
    expect(t.state().messages.at(-1)).toMatchObject({
      id: "r1",
      status: "error",
      error: interrupted,
      text: "Olá 😀+0+1+2",
    });
    expect(t.state()).toMatchObject({ streamingId: null, streamingStatus: null, error: null });
  });

  it("aborting mid-stream and resuming does not duplicate the reply", async () => {
    const t = await brokenAfter("Era uma ");
    t.transport.resumeAnswers.push(new PushStream().push(delta("vez."), { type: "status", text: "x" }, done()));
    await vi.advanceTimersByTimeAsync(250);
    await t.sending;
    expect(t.state().messages.at(-1)).toMatchObject({ text: "Era uma vez.", status: "complete" });
    expect(t.state().streamingStatus).toBeNull();
  });

  it("a resumed stream's first delta clears the reconnecting line", async () => {
    const t = await brokenAfter("a");
    const resumed = new PushStream().push(delta("b"));
    t.transport.resumeAnswers.push(resumed);
    await vi.advanceTimersByTimeAsync(250);
    expect(t.state().streamingStatus).toBeNull();
    resumed.push(done());
    await t.sending;
  });

  it("a read that fails is resumed like a stream that ends", async () => {
    const t = setup();
    const stream = new PushStream();
    t.transport.sendAnswers.push({ stream });
    const sending = t.chat.send("Olá");
    await settle();
    stream.push(delta("meio")).fail(new TypeError("network error"));
    t.transport.resumeAnswers.push(new PushStream().push(delta(" fim"), done()));
    await vi.advanceTimersByTimeAsync(250);
    await sending;
    expect(t.transport.resumes).toEqual([{ messageId: "r1", cursor: 4 }]);
    expect(t.state().messages.at(-1)?.text).toBe("meio fim");
  });

  it.each([
    ["text had arrived", "parcial", { lastStatus: "error", error: null }],
    ["nothing had arrived", "", { lastStatus: "complete", error: "resume HTTP 404" }],
  ])("resumes answered with an error end the reply when %s", async (_name, text, expected) => {
    const t = setup();
    const stream = new PushStream();
    t.transport.sendAnswers.push({ stream });
    const sending = t.chat.send("Olá");
    await settle();
    if (text) stream.push(delta(text));
    stream.end();
    await vi.advanceTimersByTimeAsync(2000);
    await sending;
    expect(t.transport.resumes).toHaveLength(3);
    expect(t.state().error).toBe(expected.error);
    expect(t.state().messages.at(-1)?.status).toBe(expected.lastStatus);
    if (text) expect(t.state().messages.at(-1)).toMatchObject({ text, error: "resume HTTP 404" });
  });

  it("a network failure of the last resumption reads as the connection error, not the engine's text", async () => {
    const t = await brokenAfter("x");
    t.transport.resumeAnswers.push(
      new Error("resume HTTP 500"),
      new Error("resume HTTP 500"),
      new TypeError("Load failed"),
    );
    await vi.advanceTimersByTimeAsync(2000);
    await t.sending;
    expect(t.state().messages.at(-1)).toMatchObject({ status: "error", error: "erro de ligação" });
  });

  it("the user leaving the reply during the wait stops the resumption", async () => {
    const t = await brokenAfter("x");
    t.state().setThread("c2", []);
    await vi.advanceTimersByTimeAsync(2000);
    await t.sending;
    expect(t.transport.resumes).toEqual([]);
    expect(t.state()).toMatchObject({ conversationId: "c2", messages: [], error: null });
  });

  it("events after the user opened another conversation are dropped and the stream is closed", async () => {
    const t = setup();
    const stream = new PushStream();
    t.transport.sendAnswers.push({ stream });
    const sending = t.chat.send("Olá");
    await settle();
    stream.push(delta("a"));
    await settle();
    t.state().setThread("c2", [message("z")]);
    const before = t.state();
    stream.push({ type: "status", text: "tarde" }, delta("b"), done());
    await sending;
    expect(t.state()).toBe(before);
    expect(stream.closed).toBe(true);
  });

  it("ignores events of unknown types and malformed events", async () => {
    const t = setup();
    t.transport.sendAnswers.push({
      stream: new PushStream().push(
        { type: "ping" },
        { type: "delta", text: 42 },
        "texto solto",
        [1, 2],
        delta("ok"),
        { type: "citations", citations: "não" },
        done(),
      ),
    });
    await t.chat.send("Olá");
    expect(t.state().messages.at(-1)).toMatchObject({ text: "ok", status: "complete" });
  });
});

describe("one reply at a time", () => {
  it("a second send stops the running reply, waits for its end, then posts", async () => {
    const t = setup();
    const first = new PushStream();
    t.transport.sendAnswers.push(
      { messageId: "r1", stream: first },
      { messageId: "r2", stream: new PushStream().push(done()) },
    );
    void t.chat.send("primeira");
    await settle();
    first.push(delta("meia"));
    const second = t.chat.send("segunda");
    await settle();
    expect(t.transport.stops).toEqual(["r1"]);
    expect(t.transport.sent).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(300);
    first.push(done({ reason: "stopped" }));
    await vi.advanceTimersByTimeAsync(100);
    await second;
    expect(t.transport.sent).toHaveLength(2);
    expect(t.state().messages.map((m) => [m.text, m.status])).toEqual([
      ["primeira", "complete"],
      ["meia", "stopped"],
      ["segunda", "complete"],
      ["", "complete"],
    ]);
    // The second message follows the stopped reply, which had ended by the time it was shown.
    expect(t.state().messages[2]?.parentId).toBe("r1");
  });

  it("a reply that does not end within 40 × 100 ms gives the text back", async () => {
    const t = setup();
    t.transport.sendAnswers.push({ messageId: "r1", stream: new PushStream() });
    void t.chat.send("primeira");
    await settle();
    const second = t.chat.send("segunda", { attachments: [] });
    await vi.advanceTimersByTimeAsync(3900);
    expect(t.toasts).toEqual([]);
    await vi.advanceTimersByTimeAsync(200);
    await second;
    expect(t.toasts).toEqual([stillFinishingText]);
    expect(t.transport.sent).toHaveLength(1);
    expect(t.state().devolvida).toMatchObject({ texto: "segunda", anexos: [] });
  });

  it.each([
    ["with its message", new Error("Mensagem não encontrada."), "Mensagem não encontrada."],
    ["without one", undefined, "Não foi possível parar."],
    ["after a lost connection", new TypeError("Failed to fetch"), "Não foi possível parar."],
  ])("a stop that fails before a new send shows a toast %s and gives the text back", async (_name, failure, text) => {
    const t = setup();
    t.transport.sendAnswers.push({ messageId: "r1", stream: new PushStream() });
    void t.chat.send("primeira");
    await settle();
    t.transport.stopImpl = () => Promise.reject(failure);
    await t.chat.send("segunda");
    expect(t.toasts).toEqual([text]);
    expect(t.state().devolvida?.texto).toBe("segunda");
    expect(t.transport.sent).toHaveLength(1);
  });
});

describe("stop", () => {
  it("asks the service to stop the reply being consumed, and does nothing without one", async () => {
    const t = setup();
    await t.chat.stop();
    expect(t.transport.stops).toEqual([]);
    const stream = new PushStream();
    t.transport.sendAnswers.push({ messageId: "r7", stream });
    const sending = t.chat.send("Olá");
    await settle();
    await t.chat.stop();
    expect(t.transport.stops).toEqual(["r7"]);
    stream.push(delta("meio"), done({ reason: "stopped" }));
    await sending;
    expect(t.state().messages.at(-1)).toMatchObject({ status: "stopped", text: "meio" });
  });

  it("a failed stop shows the error's message", async () => {
    const t = setup();
    t.transport.sendAnswers.push({ stream: new PushStream() });
    void t.chat.send("Olá");
    await settle();
    t.transport.stopImpl = () => Promise.reject(new Error(""));
    await t.chat.stop();
    expect(t.toasts).toEqual(["Não foi possível parar."]);
  });
});

describe("edit, regenerate and branches", () => {
  const thread = () => [
    message("u1", { parentId: null }),
    message("a1", { role: "assistant", parentId: "u1", model: "vorn/mirelle-1" }),
    message("u2", { parentId: "a1" }),
    message("a2", { role: "assistant", parentId: "u2", model: "mock/a" }),
  ];

  it.each([
    ["the first message, whose parent is null", "u1", { parentId: null, imageGeneration: true }],
    ["a later message", "u2", { parentId: "a1" }],
  ])("an edit of %s carries its parent and reloads the thread", async (_name, id, expected) => {
    const t = setup();
    t.state().setThread("c1", thread());
    const reloaded = [
      message("u1b"),
      message("a1b", { role: "assistant", parentId: "u1b", siblingIndex: 1, siblingCount: 2 }),
    ];
    t.transport.getImpl = async () => ({ conversation: {}, messages: reloaded });
    t.transport.sendAnswers.push({ stream: new PushStream().push(done()) });
    const edited = t.state().messages.find((m) => m.id === id)!;
    await t.chat.edit(edited, "novo texto", { reasoning: "off" });
    expect(t.transport.sent).toEqual([
      { content: [{ type: "text", text: "novo texto" }], reasoning: "off", conversationId: "c1", ...expected },
    ]);
    expect("parentId" in t.transport.sent[0]!).toBe(true);
    expect(t.transport.gets).toEqual(["c1"]);
    expect(t.state().messages).toEqual(reloaded);
    expect(t.state().devolvida).toBeNull();
  });

  it.each([
    ["a reply of the image model", "a1", { imageGeneration: true }],
    ["a text reply", "a2", {}],
  ])("regenerating %s", async (_name, id, expected) => {
    const t = setup();
    t.state().setThread("c1", thread());
    t.transport.sendAnswers.push({ stream: new PushStream().push(delta("outra"), done()) });
    await t.chat.regenerate(id, { model: "mock/b" });
    expect(t.transport.sent).toEqual([
      { content: [{ type: "text", text: "" }], regenerateOf: id, model: "mock/b", conversationId: "c1", ...expected },
    ]);
    expect(t.transport.gets).toEqual(["c1"]);
  });

  it("a reload that answers after a new reply started is dropped", async () => {
    const t = setup();
    t.state().setThread("c1", thread());
    let reload!: () => void;
    t.transport.getImpl = () => new Promise((resolve) => (reload = () => resolve({ messages: [message("velha")] })));
    t.transport.sendAnswers.push({ messageId: "r1", stream: new PushStream().push(done()) });
    const regenerating = t.chat.regenerate("a2");
    await settle();
    const next = new PushStream();
    t.transport.sendAnswers.push({ messageId: "r2", stream: next });
    void t.chat.send("mais");
    await settle();
    reload();
    await regenerating;
    expect(t.state().streamingId).toBe("r2");
    expect(t.state().messages.some((m) => m.id === "velha")).toBe(false);
  });

  it("a failed regenerate request shows the error under the thread", async () => {
    const t = setup();
    t.state().setThread("c1", thread());
    t.transport.sendAnswers.push(() => Promise.reject(new Error("Limite atingido.")));
    await t.chat.regenerate("a2");
    expect(t.state()).toMatchObject({ error: "Limite atingido.", devolvida: null });
    expect(t.state().messages).toHaveLength(4);
  });

  it("switching branches shows the answer's thread", async () => {
    const t = setup();
    t.state().setThread("c1", thread());
    const branch = [message("u1"), message("a1x", { role: "assistant", siblingIndex: 0, siblingCount: 2 })];
    t.transport.leafImpl = async () => branch;
    await t.chat.switchBranch("a1x");
    expect(t.transport.leaves).toEqual([{ id: "c1", messageId: "a1x" }]);
    expect(t.state().messages).toEqual(branch);
  });

  it("a branch answer for a conversation no longer open is dropped, and failures reach the caller", async () => {
    const t = setup();
    t.state().setThread("c1", thread());
    let answer!: () => void;
    t.transport.leafImpl = () => new Promise((resolve) => (answer = () => resolve([message("x")])));
    const switching = t.chat.switchBranch("a1");
    t.state().setThread("c2", []);
    answer();
    await switching;
    expect(t.state().messages).toEqual([]);

    t.state().setThread("c1", thread());
    t.transport.leafImpl = () => Promise.reject(new Error("HTTP 404"));
    await expect(t.chat.switchBranch("a1")).rejects.toThrow("HTTP 404");
    t.transport.leafImpl = async () => undefined;
    await expect(t.chat.switchBranch("a1")).rejects.toThrow();
    expect(t.state().messages).toHaveLength(4);
  });

  it("switching branches without an open conversation does nothing", async () => {
    const t = setup();
    await t.chat.switchBranch("a1");
    expect(t.transport.leaves).toEqual([]);
  });
});

describe("resumeIfStreaming", () => {
  it("continues a reply still being written from its text's length, keeping its place among its branches", async () => {
    const t = setup();
    const live = message("a2", {
      role: "assistant",
      parentId: "u2",
      status: "streaming",
      text: "Já vai a meio",
      content: [{ type: "text", text: "Já vai a meio" }],
      model: "mock/a",
      siblingIndex: 1,
      siblingCount: 2,
      siblingIds: ["a1", "a2"],
    });
    const messages = [message("u2"), live];
    t.state().setThread("c1", messages);
    const rest = new PushStream();
    t.transport.resumeAnswers.push(rest);
    const resuming = t.chat.resumeIfStreaming(messages);
    await settle();
    expect(t.state()).toMatchObject({ streamingId: "a2", streamingText: "Já vai a meio" });
    expect(t.state().messages.map((m) => m.id)).toEqual(["u2"]);
    expect(t.transport.resumes).toEqual([{ messageId: "a2", cursor: 13 }]);
    rest.push(delta(" caminho."), done());
    await resuming;
    expect(t.state().messages.at(-1)).toMatchObject({
      id: "a2",
      text: "Já vai a meio caminho.",
      parentId: "u2",
      siblingIndex: 1,
      siblingCount: 2,
      siblingIds: ["a1", "a2"],
      model: "mock/a",
      status: "complete",
    });
  });

  it.each([
    ["a finished reply", [message("a", { role: "assistant" })]],
    ["a user message", [message("u", { status: "streaming" })]],
    ["an empty thread", []],
  ])("leaves %s alone", async (_name, messages) => {
    const t = setup();
    await t.chat.resumeIfStreaming(messages);
    expect(t.transport.resumes).toEqual([]);
    expect(t.state().streamingId).toBeNull();
  });

  it("does not restart the reply it is already streaming", async () => {
    const t = setup();
    t.transport.sendAnswers.push({ messageId: "r1", stream: new PushStream() });
    void t.chat.send("Olá");
    await settle();
    await t.chat.resumeIfStreaming([message("r1", { role: "assistant", status: "streaming" })]);
    expect(t.transport.resumes).toEqual([]);
  });
});
