// The stand-in's chat replies: the stream and its headers, resuming from a UTF-16 cursor while the generation goes
// on without its reader, stopping, branches, the warm-up, scripted replies and the byte-offset cuts.

import assert from "node:assert/strict";
import { after, before, beforeEach, describe, it } from "node:test";
import { STANDIN_TOKEN, startStandin } from "../server.mjs";
import { cutReplyStreams, replyCuts, replyFinished, scriptReply } from "./chat.mjs";

const auth = { authorization: `Bearer ${STANDIN_TOKEN}` };
let standin;

before(async () => {
  standin = await startStandin();
});
after(() => standin.close());
beforeEach(() => standin.reset());

function call(path, init = {}) {
  return fetch(standin.url + path, { ...init, headers: { ...auth, ...(init.headers ?? {}) } });
}

function postJson(path, body) {
  return call(path, { method: "POST", headers: { "content-type": "application/json" }, body: JSON.stringify(body) });
}

const ask = (text, extra = {}) => postJson("/api/chat", { content: [{ type: "text", text }], ...extra });

function framesOf(text) {
  return text
    .split("\n\n")
    .filter(Boolean)
    .map((frame) => {
      assert.ok(frame.startsWith("data: "), `a frame of data: ${frame}`);
      return JSON.parse(frame.slice("data: ".length));
    });
}

const deltaText = (events) =>
  events
    .filter((event) => event.type === "delta")
    .map((event) => event.text)
    .join("");

/** Every byte of a body that may be cut: what arrived before the connection dropped. */
async function bytesUntilCut(response) {
  const reader = response.body.getReader();
  const chunks = [];
  let cut = false;
  for (;;) {
    try {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
    } catch {
      cut = true;
      break;
    }
  }
  return { bytes: Buffer.concat(chunks), cut };
}

async function thread(conversationId) {
  return (await (await call(`/api/conversations/${conversationId}`)).json()).messages;
}

/** Reads events until `count` deltas have arrived, then drops the connection. */
async function readDeltasThenLeave(response, count) {
  const reader = response.body.getReader();
  const decoder = new TextDecoder();
  let text = "";
  while (
    framesOf(text.slice(0, text.lastIndexOf("\n\n") + 2)).filter((event) => event.type === "delta").length < count
  ) {
    const { value } = await reader.read();
    text += decoder.decode(value, { stream: true });
  }
  await reader.cancel();
  return framesOf(text.slice(0, text.lastIndexOf("\n\n") + 2));
}

// Accents (2 bytes), a CJK character (3 bytes) and emoji (4 bytes, two UTF-16 code units each).
const mixedText = "Olá, João! 漢字 e 😀 então 🎉 fim — ação ✓.";

describe("a reply's stream", () => {
  it("names the conversation and the reply in its headers and ends with done", async () => {
    const answer = await ask("Olá", { model: "vorn/tiska-3" });
    assert.equal(answer.status, 200);
    assert.match(answer.headers.get("content-type"), /^text\/event-stream/);
    const conversationId = answer.headers.get("x-conversation-id");
    const messageId = answer.headers.get("x-message-id");
    assert.ok(conversationId && messageId);
    const events = framesOf(await answer.text());
    assert.deepEqual(events[0], { type: "status", text: "A pensar…" });
    assert.equal(deltaText(events), "Recebi: «Olá». Aqui fica a resposta do serviço de testes.");
    const done = events.at(-1);
    assert.equal(done.type, "done");
    assert.equal(done.reason, "end_turn");
    assert.equal(done.model, "vorn/tiska-3");
    assert.deepEqual(Object.keys(done.usage), ["inputTokens", "outputTokens"]);
    const [user, reply] = await thread(conversationId);
    assert.equal(user.text, "Olá");
    assert.equal(reply.id, messageId);
    assert.equal(reply.status, "complete");
    assert.equal(reply.text, deltaText(events));
  });

  it("answers an image request with the image model", async () => {
    const events = framesOf(await (await ask("Um gato", { imageGeneration: true, model: "vorn/orvan-2" })).text());
    assert.equal(events.at(-1).model, "vorn/mirelle-1");
  });

  it("refuses a request without content", async () => {
    assert.equal((await postJson("/api/chat", { conversationId: "" })).status, 400);
  });
});

describe("resuming from a cursor", () => {
  async function finishedReply(text) {
    scriptReply(standin.store, { text, chunkChars: 5, chunkMs: 0 });
    const answer = await ask("x");
    await answer.text();
    return answer.headers.get("x-message-id");
  }

  // Cursors count UTF-16 code units: 21 falls between the two halves of the first emoji.
  const emoji = mixedText.indexOf("😀");
  for (const cursor of [0, 1, emoji, emoji + 1, emoji + 2, mixedText.length - 1, mixedText.length]) {
    it(`from ${cursor} gives exactly the rest of the text`, async () => {
      const id = await finishedReply(mixedText);
      const events = framesOf(await (await call(`/api/chat/${id}/stream?cursor=${cursor}`)).text());
      assert.equal(mixedText.slice(0, cursor) + deltaText(events), mixedText);
      assert.equal(events.at(-1).type, "done");
    });
  }

  for (const [name, query, status] of [
    ["a negative cursor", "cursor=-1", 400],
    ["a cursor that is not a number", "cursor=abc", 400],
    ["a fractional cursor", "cursor=1.5", 400],
    ["a cursor past the text", `cursor=${mixedText.length + 1}`, 400],
  ]) {
    it(`refuses ${name}`, async () => {
      const id = await finishedReply(mixedText);
      assert.equal((await call(`/api/chat/${id}/stream?${query}`)).status, status);
    });
  }

  it("knows only replies", async () => {
    const [user] = await thread([...standin.store.conversations.keys()][0]);
    assert.equal((await call(`/api/chat/${user.id}/stream?cursor=0`)).status, 404);
    assert.equal((await call("/api/chat/m999/stream?cursor=0")).status, 404);
  });

  it("goes on generating after the reader leaves, and a resume follows the live text", async () => {
    const text = "uma resposta lenta ".repeat(12);
    scriptReply(standin.store, { text, chunkChars: 4, chunkMs: 5 });
    const answer = await ask("devagar");
    const id = answer.headers.get("x-message-id");
    const conversationId = answer.headers.get("x-conversation-id");
    const first = await readDeltasThenLeave(answer, 2);
    const received = deltaText(first);
    assert.ok(received.length >= 8);

    const meanwhile = (await thread(conversationId)).at(-1);
    assert.equal(meanwhile.status, "streaming");
    assert.ok(text.startsWith(meanwhile.text));
    assert.ok(meanwhile.text.length < text.length, "still being written");

    // Resumed while it is still being written: the rest arrives as it is generated.
    const rest = framesOf(await (await call(`/api/chat/${id}/stream?cursor=${received.length}`)).text());
    assert.equal(received + deltaText(rest), text);
    assert.equal(rest.at(-1).type, "done");
    await replyFinished(standin.store, id);
    const finished = (await thread(conversationId)).at(-1);
    assert.equal(finished.status, "complete");
    assert.equal(finished.text, text);
  });
});

describe("stopping a reply", () => {
  it("ends the running stream and any resume with done stopped, keeping the text written so far", async () => {
    const text = "palavra ".repeat(200);
    scriptReply(standin.store, { text, chunkChars: 3, chunkMs: 5 });
    const answer = await ask("para");
    const id = answer.headers.get("x-message-id");
    const body = answer.text();
    await new Promise((resolve) => setTimeout(resolve, 40));
    assert.equal((await postJson("/api/chat/stop", { messageId: id })).status, 200);
    const events = framesOf(await body);
    const done = events.at(-1);
    assert.equal(done.type, "done");
    assert.equal(done.reason, "stopped");
    const kept = deltaText(events);
    assert.ok(kept.length > 0 && kept.length < text.length);
    const reply = (await thread(answer.headers.get("x-conversation-id"))).at(-1);
    assert.equal(reply.status, "stopped");
    assert.equal(reply.text, kept);
    const again = framesOf(await (await call(`/api/chat/${id}/stream?cursor=0`)).text());
    assert.equal(deltaText(again), kept);
    assert.equal(again.at(-1).reason, "stopped");
  });

  it("answers 404 for a reply it does not know and 400 without one", async () => {
    assert.equal((await postJson("/api/chat/stop", { messageId: "m999" })).status, 404);
    assert.equal((await postJson("/api/chat/stop", {})).status, 400);
  });
});

describe("branches", () => {
  /** The seeded conversation: its first message and its reply. */
  async function seeded() {
    const conversationId = [...standin.store.conversations.keys()][0];
    const [first, reply] = await thread(conversationId);
    return { conversationId, first, reply };
  }

  const send = async (conversationId, extra) => (await ask("outra", { conversationId, ...extra })).text();

  it("continues the shown thread when parentId is missing", async () => {
    const { conversationId, reply } = await seeded();
    await send(conversationId, {});
    const messages = await thread(conversationId);
    assert.equal(messages.length, 4);
    assert.equal(messages[2].parentId, reply.id);
  });

  it("writes a new first message when parentId is null, beside the old one", async () => {
    const { conversationId, first } = await seeded();
    await send(conversationId, { parentId: null });
    const messages = await thread(conversationId);
    assert.equal(messages.length, 2);
    assert.equal(messages[0].parentId, null);
    assert.notEqual(messages[0].id, first.id);
    assert.deepEqual([messages[0].siblingIndex, messages[0].siblingCount], [1, 2]);
    assert.deepEqual(messages[0].siblingIds, [first.id, messages[0].id]);
    // Back to the old branch: the leaf of the first message's branch is its own reply.
    const back = await (await postJson(`/api/conversations/${conversationId}/leaf`, { messageId: first.id })).json();
    assert.deepEqual(
      back.messages.map((message) => message.text),
      ["Olá!", "Olá! Em que posso ajudar?"],
    );
  });

  it("writes an edited message under the given parent", async () => {
    const { conversationId, reply } = await seeded();
    await send(conversationId, {});
    await send(conversationId, { parentId: reply.id });
    const messages = await thread(conversationId);
    assert.equal(messages[2].parentId, reply.id);
    assert.deepEqual([messages[2].siblingIndex, messages[2].siblingCount], [1, 2]);
  });

  it("regenerates a reply as a sibling under the same parent", async () => {
    const { conversationId, first, reply } = await seeded();
    await send(conversationId, { regenerateOf: reply.id, content: [{ type: "text", text: "" }] });
    const messages = await thread(conversationId);
    assert.equal(messages.length, 2);
    assert.equal(messages[1].parentId, first.id);
    assert.deepEqual(messages[1].siblingIds, [reply.id, messages[1].id]);
  });

  for (const [name, extra, status] of [
    ["a parent of another conversation", { parentId: "m999" }, 404],
    ["a parent that is not an id", { parentId: 7 }, 400],
    ["a regeneration of a user message", { regenerateOf: "first" }, 400],
    ["a regeneration of an unknown reply", { regenerateOf: "m999" }, 404],
  ]) {
    it(`refuses ${name}`, async () => {
      const { conversationId, first } = await seeded();
      const body = extra.regenerateOf === "first" ? { regenerateOf: first.id } : extra;
      assert.equal((await ask("x", { conversationId, ...body })).status, status);
      assert.equal((await thread(conversationId)).length, 2, "nothing was written");
    });
  }
});

describe("the warm-up", () => {
  it("takes the origin and the trigger and answers nothing", async () => {
    const answer = await postJson("/api/chat/warmup", { origem: "desktop", gatilho: "abrir" });
    assert.equal(answer.status, 204);
    assert.equal(await answer.text(), "");
    assert.equal((await postJson("/api/chat/warmup", { origem: "desktop" })).status, 400);
  });
});

describe("scripted replies", () => {
  it("sends each event once the text has reached its position, and an error at the end", async () => {
    scriptReply(standin.store, {
      text: "abcdefghij",
      chunkChars: 4,
      chunkMs: 0,
      error: "O modelo falhou.",
      events: [
        { at: 0, event: { type: "status", text: "A pesquisar" } },
        { at: 5, event: { type: "tool-call", name: "web_search" } },
        { at: 8, event: { type: "tool-result" } },
      ],
    });
    const answer = await ask("x");
    const events = framesOf(await answer.text());
    assert.deepEqual(
      events.map((event) => (event.type === "delta" ? event.text : event.type)),
      ["status", "abcd", "efgh", "tool-call", "tool-result", "ij", "error"],
    );
    assert.equal(events.at(-1).message, "O modelo falhou.");
    const reply = (await thread(answer.headers.get("x-conversation-id"))).at(-1);
    assert.deepEqual([reply.status, reply.error, reply.text], ["error", "O modelo falhou.", "abcdefghij"]);
    // A resume from the middle carries only the events still ahead of the cursor.
    const rest = framesOf(await (await call(`/api/chat/${reply.id}/stream?cursor=6`)).text());
    assert.deepEqual(
      rest.map((event) => (event.type === "delta" ? event.text : event.type)),
      ["ghij", "tool-result", "error"],
    );
  });

  it("are set over HTTP, for as many replies as asked, and a bad script is refused", async () => {
    const set = (body) =>
      fetch(`${standin.url}/__standin/chat/replies`, {
        method: "POST",
        headers: { "content-type": "application/json" },
        body: JSON.stringify(body),
      });
    assert.equal((await set({ text: "duas vezes", times: 2, chunkMs: 0 })).status, 204);
    for (const bad of [
      { text: 3 },
      { events: [{ at: -1, event: { type: "delta" } }] },
      { chunkChars: 0 },
      { times: 1.5 },
    ]) {
      assert.equal((await set(bad)).status, 400, JSON.stringify(bad));
    }
    const texts = [];
    for (let i = 0; i < 3; i++) texts.push(deltaText(framesOf(await (await ask("eco")).text())));
    assert.deepEqual(texts.slice(0, 2), ["duas vezes", "duas vezes"]);
    assert.match(texts[2], /^Recebi: «eco»/);
  });
});

describe("cutting a reply stream", () => {
  async function uncutBytes(text) {
    scriptReply(standin.store, { text, chunkChars: 3, chunkMs: 0 });
    return Buffer.from(await (await ask("x")).arrayBuffer());
  }

  it("at a chosen byte lets exactly that many bytes through, even inside a character", async () => {
    const whole = await uncutBytes(mixedText);
    const inside = whole.indexOf(Buffer.from("😀")) + 2;
    scriptReply(standin.store, { text: mixedText, chunkChars: 3, chunkMs: 0 });
    cutReplyStreams(standin.store, { at: inside });
    const { bytes, cut } = await bytesUntilCut(await ask("x"));
    assert.ok(cut);
    // Everything before the done event is the same in both runs.
    assert.deepEqual(bytes, whole.subarray(0, inside));
  });

  it("at a random byte within the stream, repeatable with a seed, resume streams only when asked", async () => {
    const runs = [];
    for (const seed of [7, 7]) {
      standin.reset();
      scriptReply(standin.store, { text: mixedText, chunkChars: 3, chunkMs: 0, times: 5 });
      cutReplyStreams(standin.store, { at: "random", seed, times: 4, stream: "reply" });
      const received = [];
      for (let i = 0; i < 4; i++) received.push((await bytesUntilCut(await ask("x"))).bytes.length);
      const cuts = replyCuts(standin.store);
      assert.deepEqual(
        cuts.map((cut) => cut.at),
        received,
      );
      for (const cut of cuts) assert.ok(cut.at >= 0 && cut.at < cut.planned);
      // The switch is used up: the next reply arrives whole, and resumes were never cut.
      const whole = await ask("x");
      assert.equal(framesOf(await whole.text()).at(-1).type, "done");
      const resumed = await call(`/api/chat/${whole.headers.get("x-message-id")}/stream?cursor=0`);
      assert.equal(framesOf(await resumed.text()).at(-1).type, "done");
      runs.push(received);
    }
    assert.deepEqual(runs[0], runs[1]);
    assert.ok(new Set(runs[0]).size > 1, "the offsets vary");
  });

  it("is set over HTTP and refuses an offset it cannot use", async () => {
    const set = (body) =>
      fetch(`${standin.url}/__standin/chat/cuts`, {
        method: "POST",
        headers: { "content-type": "application/json" },
        body: JSON.stringify(body),
      });
    for (const bad of [{}, { at: -3 }, { at: "middle" }, { at: 4, stream: "other" }, { at: "random", seed: "x" }]) {
      assert.equal((await set(bad)).status, 400, JSON.stringify(bad));
    }
    assert.equal((await set({ at: 10, stream: "resume" })).status, 204);
    scriptReply(standin.store, { text: mixedText, chunkChars: 3, chunkMs: 0 });
    const answer = await ask("x");
    assert.equal(framesOf(await answer.text()).at(-1).type, "done");
    const { bytes, cut } = await bytesUntilCut(
      await call(`/api/chat/${answer.headers.get("x-message-id")}/stream?cursor=2`),
    );
    assert.ok(cut);
    assert.equal(bytes.length, 10);
    const { cuts } = await (await fetch(`${standin.url}/__standin/chat/cuts`)).json();
    assert.deepEqual(
      cuts.map(({ stream, cursor, at }) => ({ stream, cursor, at })),
      [{ stream: "resume", cursor: 2, at: 10 }],
    );
  });
});
