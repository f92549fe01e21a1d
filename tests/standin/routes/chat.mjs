// Chat replies and their streams, files, models, voice, feedback and document export.
//
// A reply is generated on a clock of its own, as the service does: the reader that asked for it may go away and
// the text still grows; any later reader picks it up from a cursor counted in UTF-16 code units. Tests script the
// next replies (text, extra events, an error at the end, the pace) and cut reply streams at a chosen or random byte
// offset, through the functions exported below or over HTTP under /__standin/chat/. The general fault switches
// (status, delay, cut after events or bytes) apply to these routes as to any other.

import { HttpError, openEventStream, parseMultipart, sendBytes, sendEmpty, sendJson } from "../lib/http.mjs";
import { findConversation, publicConversation, threadOf } from "../lib/threads.mjs";
import { textMessage } from "../lib/store.mjs";

const models = [
  {
    spec: "vorn/orvan-2",
    label: "Orvan 2",
    description: "Equilibrado",
    vision: true,
    tools: true,
    contextK: 200,
    reasoningModes: ["off", "low", "high"],
  },
  { spec: "vorn/zell-1", label: "Zell 1", description: "Rápido", vision: false, tools: true, contextK: 128 },
  {
    spec: "vorn/tiska-3",
    label: "Tiska 3",
    description: "Profundo",
    vision: true,
    tools: true,
    contextK: 400,
    reasoningModes: ["off", "low", "medium", "high"],
  },
  { spec: "vorn/mirelle-1", label: "Mirelle 1", description: "Imagens", vision: false, tools: false, contextK: 8 },
];

const defaultModel = "vorn/orvan-2";
const imageModel = "vorn/mirelle-1";
/** The pace of generation: this many UTF-16 code units every so many ms (0 ms: the whole text at once). */
const defaultPace = { chunkChars: 12, chunkMs: 5 };
const thinkingStatus = { type: "status", text: "A pensar…" };

// ---------------------------------------------------------------------------------------------------------------
// Per-store chat state: a reset makes a new store, and with it a clean slate of scripts, cuts and generations.
// ---------------------------------------------------------------------------------------------------------------

const chatStates = new WeakMap();

function chatState(store) {
  let state = chatStates.get(store);
  if (!state) {
    state = { generations: new Map(), scripts: [], cuts: [], cutLog: [] };
    chatStates.set(store, state);
  }
  return state;
}

const isCount = (value) => Number.isInteger(value) && value >= 0;

/**
 * Queues the script of the next replies: `text` (else the echo of the request), `events` ({at, event} pairs: the
 * event goes out once the reply's text has reached `at` code units), `error` (the reply ends with this "error"
 * event instead of "done"), `chunkChars` and `chunkMs` (the pace), `times` (how many replies follow it, 1).
 */
export function scriptReply(store, spec) {
  if (typeof spec !== "object" || spec === null) throw new HttpError(400, "O guião da resposta tem de ser um objeto.");
  const script = { times: 1, events: [] };
  if (spec.text !== undefined) {
    if (typeof spec.text !== "string") throw new HttpError(400, "O texto da resposta tem de ser texto.");
    script.text = spec.text;
  }
  if (spec.events !== undefined) {
    if (!Array.isArray(spec.events)) throw new HttpError(400, "Os eventos da resposta têm de ser uma lista.");
    script.events = spec.events.map((entry) => {
      const at = entry?.at ?? 0;
      if (
        !isCount(at) ||
        typeof entry?.event !== "object" ||
        entry.event === null ||
        typeof entry.event.type !== "string"
      ) {
        throw new HttpError(400, "Cada evento precisa de uma posição e de um objeto com tipo.");
      }
      return { at, event: entry.event };
    });
    // Stable: events at the same position keep their order.
    script.events.sort((a, b) => a.at - b.at);
  }
  if (spec.error !== undefined) {
    if (typeof spec.error !== "string") throw new HttpError(400, "O erro da resposta tem de ser texto.");
    script.error = spec.error;
  }
  for (const key of ["chunkChars", "chunkMs", "times"]) {
    if (spec[key] === undefined) continue;
    if (!isCount(spec[key]) || (key !== "chunkMs" && spec[key] === 0)) {
      throw new HttpError(400, `O valor de ${key} tem de ser um inteiro positivo.`);
    }
    script[key] = spec[key];
  }
  chatState(store).scripts.push(script);
}

/**
 * Cuts the next reply streams: `at` is the number of body bytes that get through ("random": a uniform choice over
 * the bytes the whole stream would have), `stream` limits it to "reply" (POST /api/chat) or "resume" streams,
 * `times` is how many streams it cuts (1), `seed` makes the random offsets repeatable.
 */
export function cutReplyStreams(store, spec) {
  if (typeof spec !== "object" || spec === null) throw new HttpError(400, "O corte tem de ser um objeto.");
  const cut = { times: 1 };
  if (spec.at === "random") {
    cut.random = randomSource(spec.seed);
  } else if (isCount(spec.at)) {
    cut.at = spec.at;
  } else {
    throw new HttpError(400, 'O corte precisa de uma posição em bytes ou de "random".');
  }
  if (spec.stream !== undefined) {
    if (spec.stream !== "reply" && spec.stream !== "resume")
      throw new HttpError(400, 'O fluxo a cortar é "reply" ou "resume".');
    cut.stream = spec.stream;
  }
  if (spec.times !== undefined) {
    if (!isCount(spec.times) || spec.times === 0)
      throw new HttpError(400, "O valor de times tem de ser um inteiro positivo.");
    cut.times = spec.times;
  }
  chatState(store).cuts.push(cut);
}

/** Every cut made so far: {messageId, stream, cursor, at, planned} (planned: the bytes the uncut stream would have). */
export function replyCuts(store) {
  return chatState(store).cutLog.map((entry) => ({ ...entry }));
}

/** Resolves once the reply's generation has ended (at once for a reply that is not being generated). */
export function replyFinished(store, messageId) {
  const generation = chatState(store).generations.get(messageId);
  if (!generation || generation.ended) return Promise.resolve();
  return new Promise((resolve) => generation.onEnd.push(resolve));
}

function randomSource(seed) {
  if (seed === undefined) return Math.random;
  if (!Number.isInteger(seed)) throw new HttpError(400, "A semente tem de ser um inteiro.");
  // mulberry32: small, and good enough to spread cut offsets.
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function takeScript(state) {
  const script = state.scripts[0];
  if (!script) return null;
  script.times -= 1;
  if (script.times <= 0) state.scripts.shift();
  return script;
}

function takeCut(state, kind) {
  const index = state.cuts.findIndex((cut) => cut.stream === undefined || cut.stream === kind);
  if (index < 0) return null;
  const cut = state.cuts[index];
  cut.times -= 1;
  if (cut.times <= 0) state.cuts.splice(index, 1);
  return cut;
}

// ---------------------------------------------------------------------------------------------------------------
// Generation
// ---------------------------------------------------------------------------------------------------------------

function setReplyText(message, text) {
  message.text = text;
  message.content = [{ type: "text", text }];
  message.outputTokens = Math.ceil(text.length / 4);
}

/** Starts generating `text` into the assistant `message`; the message reads "streaming" until it ends. */
function startGeneration(state, message, script) {
  const generation = {
    message,
    text: script.text,
    events: script.events,
    error: script.error ?? null,
    chunkChars: script.chunkChars ?? defaultPace.chunkChars,
    chunkMs: script.chunkMs ?? defaultPace.chunkMs,
    produced: 0,
    ended: false,
    outcome: null,
    startedAt: Date.now(),
    generationMs: null,
    waiters: [],
    onEnd: [],
    changed() {
      return new Promise((resolve) => generation.waiters.push(resolve));
    },
    notify() {
      const waiters = generation.waiters;
      generation.waiters = [];
      for (const wake of waiters) wake();
    },
    finish(outcome) {
      if (generation.ended) return;
      generation.ended = true;
      generation.outcome = outcome;
      generation.generationMs = Date.now() - generation.startedAt;
      setReplyText(message, generation.text);
      message.status = outcome;
      message.error = outcome === "error" ? generation.error : null;
      message.generationMs = generation.generationMs;
      generation.notify();
      for (const done of generation.onEnd.splice(0)) done();
    },
    stop() {
      if (generation.ended) return;
      generation.text = generation.text.slice(0, generation.produced);
      generation.finish("stopped");
    },
  };
  message.status = "streaming";
  setReplyText(message, "");
  state.generations.set(message.id, generation);

  const step = () => {
    if (generation.ended) return;
    generation.produced =
      generation.chunkMs === 0
        ? generation.text.length
        : Math.min(generation.text.length, generation.produced + generation.chunkChars);
    setReplyText(message, generation.text.slice(0, generation.produced));
    if (generation.produced >= generation.text.length) {
      generation.finish(generation.error === null ? "complete" : "error");
      return;
    }
    generation.notify();
    setTimeout(step, generation.chunkMs).unref();
  };
  step();
  return generation;
}

/** A reply that is not being generated (seeded, or made before this run) reads like one whose generation ended. */
function generationOf(state, message) {
  return (
    state.generations.get(message.id) ?? {
      message,
      text: message.text,
      events: [],
      error: message.error,
      chunkChars: defaultPace.chunkChars,
      produced: message.text.length,
      ended: true,
      outcome: message.status === "stopped" || message.status === "error" ? message.status : "complete",
      generationMs: message.generationMs ?? 0,
      changed: () => new Promise(() => undefined),
    }
  );
}

function finalEvent(generation, generationMs) {
  const { message } = generation;
  if (generation.outcome === "error" || (!generation.ended && generation.error !== null)) {
    return { type: "error", message: generation.error ?? "Erro do serviço de testes.", generationMs };
  }
  return {
    type: "done",
    reason: generation.outcome === "stopped" ? "stopped" : "end_turn",
    usage: { inputTokens: message.inputTokens, outputTokens: Math.ceil(generation.text.length / 4) },
    generationMs,
    model: message.model,
  };
}

/**
 * The frames of a stream from `cursor`, in order, up to the final event (which the caller adds). Yields null when
 * the next piece of text is not written yet; the generator reads the live generation after each null.
 */
function* replyFrames(generation, cursor) {
  const { events } = generation;
  let next = events.findIndex((entry) => entry.at >= cursor);
  if (next < 0) next = events.length;
  const eventsUpTo = function* (position) {
    while (next < events.length && events[next].at <= position) yield events[next++].event;
  };
  yield* eventsUpTo(cursor);
  let at = cursor;
  for (;;) {
    // Pieces are cut from the cursor on, so the same cursor always gives the same frames.
    const end = Math.min(at + generation.chunkChars, generation.text.length);
    if (end > at && end <= generation.produced) {
      yield { type: "delta", text: generation.text.slice(at, end) };
      at = end;
      yield* eventsUpTo(at);
    } else if (generation.ended) {
      yield* eventsUpTo(Infinity);
      return;
    } else {
      yield null;
    }
  }
}

const frameBytes = (value) => Buffer.byteLength(`data: ${JSON.stringify(value)}\n\n`);

/** The body bytes of the whole stream from `cursor`, as if the text were all written; the final event counted
 *  with a generation time of 0, so the real stream is never shorter. */
function plannedBytes(generation, cursor) {
  let bytes = 0;
  for (const frame of replyFrames({ ...generation, produced: generation.text.length, ended: true }, cursor)) {
    bytes += frameBytes(frame);
  }
  return bytes + frameBytes(finalEvent(generation, 0));
}

/** Streams the reply from `cursor` (UTF-16 code units already received): deltas as the text grows, then the end. */
async function streamReply(ctx, state, generation, cursor, kind) {
  const { message } = generation;
  const cut = takeCut(state, kind);
  let fault = ctx.fault;
  if (cut) {
    const planned = plannedBytes(generation, cursor);
    const at = cut.random ? Math.floor(cut.random() * planned) : cut.at;
    state.cutLog.push({ messageId: message.id, stream: kind, cursor, at, planned });
    fault = { ...(fault ?? {}), cutAfterBytes: at };
  }
  const stream = openEventStream(
    { ...ctx, fault },
    { "x-conversation-id": message.conversationId, "x-message-id": message.id },
  );
  const closed = new Promise((resolve) => stream.onClose(resolve));
  const frames = replyFrames(generation, cursor);
  for (;;) {
    const { value, done } = frames.next();
    if (stream.closed) return;
    if (done) {
      stream.send(finalEvent(generation, generation.generationMs));
      stream.end();
      return;
    }
    if (value === null) await Promise.race([generation.changed(), closed]);
    else stream.send(value);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Requests
// ---------------------------------------------------------------------------------------------------------------

function requestText(body) {
  if (!Array.isArray(body?.content)) throw new HttpError(400, "O pedido não tem conteúdo.");
  return body.content
    .filter((part) => part?.type === "text" && typeof part.text === "string")
    .map((part) => part.text)
    .join("\n");
}

function messageOf(store, conversation, id) {
  const message = store.messages.get(id);
  if (!message || message.conversationId !== conversation.id) throw new HttpError(404, "Mensagem não encontrada.");
  return message;
}

/** The reply's parent: the regenerated reply's parent, else the new user message written under `parentId`. */
function replyParent(store, conversation, body, text, at) {
  if (body.regenerateOf !== undefined) {
    if (typeof body.regenerateOf !== "string") throw new HttpError(400, "Pedido inválido.");
    const previous = messageOf(store, conversation, body.regenerateOf);
    if (previous.role !== "assistant") throw new HttpError(400, "Só se pode gerar de novo uma resposta.");
    return previous.parentId;
  }
  // A parentId of null writes a new first message (an edit of the first one); a missing one continues the thread.
  let parentId = conversation.leafId;
  if ("parentId" in body) {
    if (body.parentId !== null && typeof body.parentId !== "string") throw new HttpError(400, "Pedido inválido.");
    parentId = body.parentId === null ? null : messageOf(store, conversation, body.parentId).id;
  }
  const userId = store.id("m");
  store.messages.set(userId, {
    ...textMessage(userId, conversation.id, parentId, "user", text, null, at),
    content: body.content,
  });
  return userId;
}

function newConversation(store, text, at) {
  const id = store.id("c");
  const conversation = {
    id,
    title: text.slice(0, 40) || "Nova conversa",
    pinned: false,
    groupId: null,
    archived: false,
    lastMessageAt: at,
    leafId: null,
  };
  store.conversations.set(id, conversation);
  return conversation;
}

function assistantOf(store, id) {
  const message = store.messages.get(id);
  if (!message || message.role !== "assistant") throw new HttpError(404, "Resposta não encontrada.");
  return message;
}

export function register(router) {
  const control = (method, path, handler) => router.add(method, `/__standin/chat${path}`, handler, { auth: false });

  control("POST", "/replies", ({ res, store, body }) => {
    scriptReply(store, body);
    sendEmpty(res);
  });
  control("POST", "/cuts", ({ res, store, body }) => {
    cutReplyStreams(store, body);
    sendEmpty(res);
  });
  control("GET", "/cuts", ({ res, store }) => sendJson(res, 200, { cuts: replyCuts(store) }));
  control("DELETE", "/cuts", ({ res, store }) => {
    const state = chatState(store);
    state.cuts.length = 0;
    state.cutLog.length = 0;
    sendEmpty(res);
  });

  router.add("POST", "/api/chat", async (ctx) => {
    const { store, body } = ctx;
    const state = chatState(store);
    const text = requestText(body);
    const at = store.now();
    const conversation =
      typeof body.conversationId === "string" && body.conversationId !== ""
        ? findConversation(store, body.conversationId)
        : newConversation(store, text, at);
    const parentId = replyParent(store, conversation, body, text, at);
    const model =
      body.imageGeneration === true ? imageModel : typeof body.model === "string" ? body.model : defaultModel;
    const script = takeScript(state) ?? { events: [] };
    const replyId = store.id("m");
    const reply = textMessage(replyId, conversation.id, parentId, "assistant", "", model, at);
    store.messages.set(replyId, reply);
    conversation.leafId = replyId;
    conversation.lastMessageAt = at;
    const generation = startGeneration(state, reply, {
      ...script,
      text: script.text ?? `Recebi: «${text}». Aqui fica a resposta do serviço de testes.`,
      events:
        script.text === undefined && script.events.length === 0 ? [{ at: 0, event: thinkingStatus }] : script.events,
    });
    await streamReply(ctx, state, generation, 0, "reply");
  });

  router.add("GET", "/api/chat/:messageId/stream", async (ctx) => {
    const state = chatState(ctx.store);
    const message = assistantOf(ctx.store, ctx.params.messageId);
    const generation = generationOf(state, message);
    const cursorText = ctx.query.get("cursor") ?? "0";
    const cursor = Number(cursorText);
    // The cursor counts what the client already holds; it can never be past the reply's text.
    if (!/^\d+$/.test(cursorText) || !Number.isSafeInteger(cursor) || cursor > generation.text.length) {
      throw new HttpError(400, "Cursor inválido.");
    }
    await streamReply(ctx, state, generation, cursor, "resume");
  });

  router.add("POST", "/api/chat/stop", ({ res, store, body }) => {
    if (typeof body?.messageId !== "string") throw new HttpError(400, "Falta a resposta a parar.");
    const message = assistantOf(store, body.messageId);
    chatState(store).generations.get(message.id)?.stop();
    sendJson(res, 200, { ok: true });
  });

  router.add("POST", "/api/chat/warmup", ({ res, body }) => {
    if (typeof body?.origem !== "string" || typeof body.gatilho !== "string")
      throw new HttpError(400, "Pedido inválido.");
    sendEmpty(res);
  });

  router.add("GET", "/api/models", ({ res }) => sendJson(res, 200, { models }));

  router.add("POST", "/api/feedback", ({ res, body }) => {
    if (typeof body?.messageId !== "string") throw new HttpError(400, "Falta a mensagem avaliada.");
    sendJson(res, 200, { ok: true });
  });

  router.add("POST", "/api/files/upload", ({ res, store, req, rawBody }) => {
    const parts = parseMultipart(rawBody, req.headers["content-type"] ?? "");
    const file = parts.find((part) => part.name === "file" && part.filename !== undefined);
    if (!file) throw new HttpError(400, "Falta o ficheiro.");
    const id = store.id("f");
    const mediaType = file.contentType ?? "application/octet-stream";
    const record = { id, fileName: file.filename, mediaType, bytes: file.data };
    if (!mediaType.startsWith("image/")) record.documentId = `doc-${id}`;
    store.files.set(id, record);
    const { bytes: _bytes, ...attachment } = record;
    sendJson(res, 200, { attachment });
  });

  router.add("GET", "/api/files/:fileId", ({ res, store, params }) => {
    const file = store.files.get(params.fileId);
    if (!file) throw new HttpError(404, "Ficheiro não encontrado.");
    sendBytes(res, 200, file.bytes, file.mediaType);
  });

  router.add("POST", "/api/voice/stt", ({ res, req, rawBody }) => {
    const parts = parseMultipart(rawBody, req.headers["content-type"] ?? "");
    if (!parts.some((part) => part.name === "audio")) throw new HttpError(400, "Falta o áudio.");
    sendJson(res, 200, { text: "Olá VadiVari" });
  });

  router.add("POST", "/api/voice/tts", ({ res, body }) => {
    if (typeof body?.text !== "string" || body.text.trim() === "") throw new HttpError(400, "Falta o texto.");
    sendBytes(res, 200, silentWav(24000, 0.1), "audio/wav", { "x-audio-format": "wav", "x-sample-rate": "24000" });
  });

  router.add("GET", "/api/voice/tts", ({ res }) =>
    sendJson(res, 200, {
      voices: [
        { id: "ines", name: "Inês" },
        { id: "rui", name: "Rui" },
      ],
    }),
  );

  router.add("GET", "/api/conversations/:id/export", ({ res, store, params, query }) => {
    const conversation = findConversation(store, params.id);
    const format = query.get("format") ?? "md";
    const thread = threadOf(store, conversation);
    if (format === "json") {
      const bytes = Buffer.from(
        JSON.stringify({ conversation: publicConversation(conversation), messages: thread }, null, 2),
      );
      sendBytes(res, 200, bytes, "application/json", {
        "content-disposition": `attachment; filename="${conversation.id}.json"`,
      });
    } else if (format === "md") {
      const text = thread.map((message) => `**${message.role}**: ${message.text}`).join("\n\n");
      sendBytes(res, 200, Buffer.from(text), "text/markdown; charset=utf-8", {
        "content-disposition": `attachment; filename="${conversation.id}.md"`,
      });
    } else if (format === "pdf") {
      throw new HttpError(413, "", "export_too_large");
    } else {
      throw new HttpError(400, "Formato desconhecido.");
    }
  });

  router.add("POST", "/api/export/document", ({ res, body }) => {
    const formats = {
      pdf: "application/pdf",
      docx: "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
      pptx: "application/vnd.openxmlformats-officedocument.presentationml.presentation",
      xlsx: "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
    };
    const type = formats[body?.format];
    if (!type) throw new HttpError(400, "Formato desconhecido.");
    if (typeof body.title !== "string" || body.title.length < 1 || body.title.length > 120)
      throw new HttpError(400, "Título inválido.");
    if (typeof body.markdown !== "string") throw new HttpError(400, "Falta o texto.");
    sendBytes(res, 200, Buffer.from(`${body.format}:${body.title}\n${body.markdown}`), type);
  });
}

function silentWav(sampleRate, seconds) {
  const samples = Math.round(sampleRate * seconds);
  const buffer = Buffer.alloc(44 + samples * 2);
  buffer.write("RIFF", 0);
  buffer.writeUInt32LE(36 + samples * 2, 4);
  buffer.write("WAVEfmt ", 8);
  buffer.writeUInt32LE(16, 16);
  buffer.writeUInt16LE(1, 20);
  buffer.writeUInt16LE(1, 22);
  buffer.writeUInt32LE(sampleRate, 24);
  buffer.writeUInt32LE(sampleRate * 2, 28);
  buffer.writeUInt16LE(2, 32);
  buffer.writeUInt16LE(16, 34);
  buffer.write("data", 36);
  buffer.writeUInt32LE(samples * 2, 40);
  return buffer;
}
