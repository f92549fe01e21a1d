import { describe, expect, it } from "vitest";
import type { ChatEvent } from "../records";
import { initialChatState, type ChatStoreState } from "./initialState";
import { chatReducer, newReply, replyFailed, replyReducer, type ReplyState } from "./reducer";
import { message } from "../testing/messageFixture";

const NOW = 1_700_000_000_000;

/** A store that streams reply "r1" under user message "u1". */
function streaming(fields: Partial<ChatStoreState> = {}): ChatStoreState {
  return { ...initialChatState, conversationId: "c1", messages: [message("u1")], streamingId: "r1", ...fields };
}

function reply(fields: Partial<ReplyState> = {}): ReplyState {
  return { ...newReply("r1", { userMessageId: "u1" }), ...fields };
}

const apply = (event: ChatEvent, chat = streaming(), state = reply()) => replyReducer(chat, state, event, NOW);

describe("replyReducer guards", () => {
  const events: ChatEvent[] = [
    { type: "delta", text: "x" },
    { type: "status", text: "A pensar" },
    { type: "citations", citations: [] },
    { type: "tool-call", name: "web_search" },
    { type: "tool-result" },
    { type: "done", reason: "end" },
    { type: "error", message: "falhou" },
  ];

  it.each(events.map((event) => [event.type, event] as const))(
    "%s of a reply the store no longer streams leaves everything unchanged",
    (_type, event) => {
      const chat = streaming({ streamingId: "other", streamingStatus: "s", streamingTool: "t" });
      const state = reply();
      const step = apply(event, chat, state);
      expect(step.chat).toBe(chat);
      expect(step.reply).toBe(state);
      expect(step.paint).toBe("none");
    },
  );

  it.each(events.map((event) => [event.type, event] as const))(
    "%s after the reply ended is ignored",
    (_type, event) => {
      const chat = streaming();
      const ended = reply({ ended: true, text: "feito" });
      const step = apply(event, chat, ended);
      expect(step.chat).toBe(chat);
      expect(step.reply).toBe(ended);
    },
  );
});

describe("delta", () => {
  it.each([
    ["appends and asks for a frame", "Olá", "abc", "abcOlá", "frame"],
    ["an empty delta changes nothing", "", "abc", "abc", "none"],
    ["an emoji keeps its two code units", "😀", "a", "a😀", "frame"],
  ])("%s", (_name, text, before, after, paint) => {
    const step = apply({ type: "delta", text }, streaming(), reply({ text: before }));
    expect(step.reply.text).toBe(after);
    expect(step.paint).toBe(paint);
    // The store's text changes only when a frame paints it.
    expect(step.chat.streamingText).toBe("");
  });

  it("the first non-empty delta clears the status line and the start-up notice", () => {
    const chat = streaming({ streamingStatus: "A arrancar", streamingArranque: { texto: "A arrancar", inicio: 1 } });
    expect(apply({ type: "delta", text: "" }, chat).chat).toBe(chat);
    const step = apply({ type: "delta", text: "a" }, chat);
    expect(step.chat.streamingStatus).toBeNull();
    expect(step.chat.streamingArranque).toBeNull();
  });

  it("later deltas leave the store object alone", () => {
    const chat = streaming();
    expect(apply({ type: "delta", text: "b" }, chat, reply({ text: "a" })).chat).toBe(chat);
  });
});

describe("status", () => {
  it.each<[string, ChatEvent, { status: string; notice: unknown }]>([
    [
      "a plain status clears the notice",
      { type: "status", text: "A pesquisar" },
      { status: "A pesquisar", notice: null },
    ],
    [
      "the model starting dates the notice back by decorridoMs",
      { type: "status", text: "A arrancar", fase: "zell_a_arrancar", decorridoMs: 5000 },
      { status: "A arrancar", notice: { texto: "A arrancar", inicio: NOW - 5000 } },
    ],
    [
      "a negative decorridoMs counts as zero",
      { type: "status", text: "A arrancar", fase: "zell_a_arrancar", decorridoMs: -300 },
      { status: "A arrancar", notice: { texto: "A arrancar", inicio: NOW } },
    ],
    [
      "the notice keeps the model that could answer at once",
      {
        type: "status",
        text: "A arrancar",
        fase: "zell_a_arrancar",
        alternativa: { spec: "groq/x", label: "Rápido" },
      },
      {
        status: "A arrancar",
        notice: { texto: "A arrancar", inicio: NOW, alternativa: { spec: "groq/x", label: "Rápido" } },
      },
    ],
  ])("%s", (_name, event, expected) => {
    const chat = streaming({ streamingArranque: { texto: "velho", inicio: 1 } });
    const step = apply(event, chat);
    expect(step.chat.streamingStatus).toBe(expected.status);
    expect(step.chat.streamingArranque).toEqual(expected.notice);
  });

  it("the same status again keeps the store object", () => {
    const chat = streaming({ streamingStatus: "A pesquisar" });
    expect(apply({ type: "status", text: "A pesquisar" }, chat).chat).toBe(chat);
    const notice = { texto: "A arrancar", inicio: NOW - 10 };
    const starting = streaming({ streamingStatus: "A arrancar", streamingArranque: notice });
    const event: ChatEvent = { type: "status", text: "A arrancar", fase: "zell_a_arrancar", decorridoMs: 10 };
    expect(apply(event, starting).chat).toBe(starting);
  });
});

describe("citations", () => {
  it("replaces the reply's citations", () => {
    const old = { type: "citation" as const, title: "velha", excerpt: "", chunkId: "0", index: 1 };
    const fresh = { type: "citation" as const, url: "https://a.pt", title: "A", excerpt: "e", chunkId: "k", index: 1 };
    const step = apply({ type: "citations", citations: [fresh] }, streaming({ streamingCitations: [old] }));
    expect(step.chat.streamingCitations).toEqual([fresh]);
  });
});

describe("tool-call and tool-result", () => {
  it.each([
    ["mcp__drive__list_files", "drive · list files"],
    ["mcp__github__create-pull_request", "github · create pull request"],
    ["web_search", "web search"],
    ["image-gen", "image gen"],
    ["mcp__broken", "mcp  broken"],
  ])("tool %s shows as %s", (name, label) => {
    expect(apply({ type: "tool-call", name }).chat.streamingTool).toBe(label);
  });

  it("a tool result clears the tool line", () => {
    expect(apply({ type: "tool-result" }, streaming({ streamingTool: "web search" })).chat.streamingTool).toBeNull();
  });
});

describe("done", () => {
  it.each([
    ["stopped", "stopped"],
    ["end_turn", "complete"],
    ["", "complete"],
  ])("reason %j ends the reply with status %s", (reason, status) => {
    const citation = {
      type: "citation" as const,
      url: "https://a.pt",
      title: "A",
      excerpt: "",
      chunkId: "k",
      index: 1,
    };
    const chat = streaming({ streamingCitations: [citation], streamingStatus: "x", streamingTool: "y" });
    const step = apply(
      { type: "done", reason, usage: { inputTokens: 3, outputTokens: 9 }, generationMs: 1200, model: "mock/a" },
      chat,
      reply({ text: "Olá" }),
    );
    expect(step.paint).toBe("now");
    expect(step.reply.ended).toBe(true);
    expect(step.chat.streamingId).toBeNull();
    expect(step.chat.streamingText).toBe("");
    expect(step.chat.streamingStatus).toBeNull();
    expect(step.chat.streamingTool).toBeNull();
    expect(step.chat.messages.at(-1)).toMatchObject({
      id: "r1",
      conversationId: "c1",
      parentId: "u1",
      role: "assistant",
      text: "Olá",
      content: [{ type: "text", text: "Olá" }, citation],
      status,
      model: "mock/a",
      inputTokens: 3,
      outputTokens: 9,
      costUsd: 0,
      generationMs: 1200,
      error: null,
    });
  });

  it("the content of the event replaces the built parts", () => {
    const content = [
      { type: "image" as const, mediaType: "image/png", source: { kind: "file" as const, fileId: "f" } },
    ];
    const step = apply({ type: "done", reason: "end", content });
    expect(step.chat.messages.at(-1)?.content).toEqual(content);
  });

  it("a resumed reply keeps its base's place among its branches", () => {
    const base = message("r1", {
      role: "assistant",
      parentId: "u0",
      text: "par",
      model: "mock/b",
      createdAt: "2020-02-02T00:00:00.000Z",
      siblingIndex: 1,
      siblingCount: 2,
      siblingIds: ["r0", "r1"],
      status: "streaming",
    });
    const step = apply({ type: "done", reason: "end" }, streaming(), { ...newReply("r1", { base }), text: "parcial" });
    expect(step.chat.messages.at(-1)).toMatchObject({
      parentId: "u0",
      model: "mock/b",
      createdAt: "2020-02-02T00:00:00.000Z",
      siblingIndex: 1,
      siblingCount: 2,
      siblingIds: ["r0", "r1"],
      text: "parcial",
    });
  });

  it("an empty reply has no text part", () => {
    expect(apply({ type: "done", reason: "end" }).chat.messages.at(-1)?.content).toEqual([]);
  });
});

describe("error", () => {
  it("ends the reply as a message with status error, named after the noted model", () => {
    const step = apply(
      { type: "error", message: "Modelo indisponível", generationMs: 40 },
      streaming(),
      reply({
        text: "meio",
        failModel: "vorn/mirelle-1",
      }),
    );
    expect(step.paint).toBe("now");
    expect(step.chat.streamingId).toBeNull();
    expect(step.chat.error).toBeNull();
    expect(step.chat.messages.at(-1)).toMatchObject({
      id: "r1",
      status: "error",
      error: "Modelo indisponível",
      text: "meio",
      model: "vorn/mirelle-1",
      generationMs: 40,
    });
  });
});

describe("replyFailed", () => {
  it("keeps the partial text as a message with status error", () => {
    const step = replyFailed(streaming({ pending: true }), reply({ text: "parcial" }), "A ligação foi interrompida.");
    expect(step.chat.messages.at(-1)).toMatchObject({
      status: "error",
      text: "parcial",
      error: "A ligação foi interrompida.",
    });
    expect(step.chat.error).toBeNull();
    expect(step.chat.pending).toBe(false);
    expect(step.chat.streamingId).toBeNull();
  });

  it("without text the error shows under the thread", () => {
    const step = replyFailed(streaming(), reply(), "resume HTTP 404");
    expect(step.chat.messages.map((m) => m.id)).toEqual(["u1"]);
    expect(step.chat.error).toBe("resume HTTP 404");
    expect(step.chat.streamingId).toBeNull();
  });

  it("does nothing for a reply that is no longer streamed", () => {
    const chat = streaming({ streamingId: null });
    expect(replyFailed(chat, reply({ text: "x" }), "erro").chat).toBe(chat);
  });
});

describe("chatReducer", () => {
  const u2 = message("u2");
  const streamed = streaming({
    streamingText: "t",
    streamingStatus: "s",
    streamingTool: "tool",
    streamingArranque: { texto: "a", inicio: 1 },
    error: "e",
    pending: true,
    devolvida: { texto: "x", anexos: [], n: 1 },
  });

  it("setThread clears the reply and the error but keeps pending and the hand-back", () => {
    const next = chatReducer(streamed, { type: "setThread", conversationId: "c2", messages: [u2] });
    expect(next).toMatchObject({
      conversationId: "c2",
      messages: [u2],
      streamingId: null,
      streamingText: "",
      streamingStatus: null,
      streamingTool: null,
      streamingArranque: null,
      error: null,
      pending: true,
      devolvida: { texto: "x", anexos: [], n: 1 },
    });
  });

  it.each([
    ["showPendingUser appends a new message", { type: "showPendingUser", message: u2 } as const, ["u1", "u2"], true],
    [
      "showPendingUser does not repeat a message",
      { type: "showPendingUser", message: message("u1") } as const,
      ["u1"],
      true,
    ],
    ["dropMessage removes it", { type: "dropMessage", id: "u1" } as const, [], false],
    ["dropMessage of an unknown id keeps the thread", { type: "dropMessage", id: "zz" } as const, ["u1"], false],
  ])("%s", (_name, action, ids, pending) => {
    const next = chatReducer(streaming({ error: "e" }), action);
    expect(next.messages.map((m) => m.id)).toEqual(ids);
    expect(next.pending).toBe(pending);
  });

  it("startStreaming takes the new id, clears the old reply's lines and appends the user message once", () => {
    const next = chatReducer(streamed, { type: "startStreaming", id: "r2", user: u2 });
    expect(next).toMatchObject({
      streamingId: "r2",
      pending: false,
      error: null,
      streamingStatus: null,
      streamingTool: null,
    });
    expect(chatReducer(next, { type: "startStreaming", id: "r3", user: u2 }).messages.map((m) => m.id)).toEqual([
      "u1",
      "u2",
    ]);
  });

  it("finishStreaming of another message appends it and leaves the running reply", () => {
    const next = chatReducer(streamed, { type: "finishStreaming", message: message("x", { role: "assistant" }) });
    expect(next.streamingId).toBe("r1");
    expect(next.messages.map((m) => m.id)).toEqual(["u1", "x"]);
  });

  it("failStreaming with a message of another reply keeps the running reply", () => {
    const next = chatReducer(streamed, { type: "failStreaming", error: "e2", message: message("x") });
    expect(next).toMatchObject({ streamingId: "r1", error: null, pending: false });
  });

  it("reset goes back to an empty chat with no leftover status or tool line", () => {
    const next = chatReducer(streamed, { type: "reset" });
    expect(next).toMatchObject({
      conversationId: null,
      messages: [],
      streamingId: null,
      streamingStatus: null,
      streamingTool: null,
      streamingCitations: [],
      pending: false,
      error: null,
    });
  });

  it("setters with the value already held answer the same object", () => {
    const chat = streaming({ streamingText: "a", streamingTool: "t", streamingStatus: "s" });
    expect(chatReducer(chat, { type: "setStreamingText", text: "a" })).toBe(chat);
    expect(chatReducer(chat, { type: "setStreamingTool", tool: "t" })).toBe(chat);
    expect(chatReducer(chat, { type: "setStreamingStatus", status: "s" })).toBe(chat);
    expect(chatReducer(chat, { type: "setStreamingArranque", notice: null })).toBe(chat);
    expect(chatReducer(chat, { type: "limparDevolvida" })).toBe(chat);
  });
});
