// Chat replies and their streams, files, models, voice, feedback and document export.

import { HttpError, openEventStream, parseMultipart, sendBytes, sendEmpty, sendJson, sleep } from "../lib/http.mjs";
import { findConversation, publicConversation, threadOf } from "../lib/threads.mjs";
import { textMessage } from "../lib/store.mjs";

const models = [
  { spec: "vorn/orvan-2", label: "Orvan 2", description: "Equilibrado", vision: true, tools: true, contextK: 200, reasoningModes: ["off", "low", "high"] },
  { spec: "vorn/zell-1", label: "Zell 1", description: "Rápido", vision: false, tools: true, contextK: 128 },
  { spec: "vorn/tiska-3", label: "Tiska 3", description: "Profundo", vision: true, tools: true, contextK: 400, reasoningModes: ["off", "low", "medium", "high"] },
  { spec: "vorn/mirelle-1", label: "Mirelle 1", description: "Imagens", vision: false, tools: false, contextK: 8 },
];

const chunkSize = 12;

function requestText(body) {
  if (!Array.isArray(body?.content)) throw new HttpError(400, "O pedido não tem conteúdo.");
  return body.content
    .filter((part) => part?.type === "text" && typeof part.text === "string")
    .map((part) => part.text)
    .join("\n");
}

/** Streams the reply's text from `cursor` (UTF-16 code units already received), then `done`. */
async function streamReply(ctx, message, cursor) {
  const stream = openEventStream(ctx, { "x-conversation-id": message.conversationId, "x-message-id": message.id });
  const started = Date.now();
  stream.send({ type: "status", text: "A pensar…" });
  const text = message.text;
  for (let at = cursor; at < text.length && !stream.closed; at += chunkSize) {
    if (message.status === "stopped") break;
    stream.send({ type: "delta", text: text.slice(at, at + chunkSize) });
    await sleep(5);
  }
  stream.send({
    type: "done",
    reason: message.status === "stopped" ? "stopped" : "stop",
    usage: { inputTokens: message.inputTokens, outputTokens: message.outputTokens },
    generationMs: Date.now() - started,
    model: message.model,
  });
  stream.end();
}

export function register(router) {
  router.add("POST", "/api/chat", async (ctx) => {
    const { store, body } = ctx;
    const text = requestText(body);
    const at = store.now();
    let conversation;
    if (typeof body.conversationId === "string" && body.conversationId !== "") {
      conversation = findConversation(store, body.conversationId);
    } else {
      const id = store.id("c");
      conversation = { id, title: text.slice(0, 40) || "Nova conversa", pinned: false, groupId: null, archived: false, lastMessageAt: at, leafId: null };
      store.conversations.set(id, conversation);
    }
    const model = typeof body.model === "string" ? body.model : "vorn/orvan-2";
    let parentId;
    if (typeof body.regenerateOf === "string") {
      const previous = store.messages.get(body.regenerateOf);
      if (!previous || previous.conversationId !== conversation.id) throw new HttpError(404, "Mensagem não encontrada.");
      parentId = previous.parentId;
    } else {
      const userId = store.id("m");
      const parent = "parentId" in body ? body.parentId : conversation.leafId;
      store.messages.set(userId, { ...textMessage(userId, conversation.id, parent ?? null, "user", text, null, at), content: body.content });
      parentId = userId;
    }
    const replyId = store.id("m");
    const reply = textMessage(replyId, conversation.id, parentId, "assistant", `Recebi: «${text}». Aqui fica a resposta do serviço de testes.`, model, at);
    store.messages.set(replyId, reply);
    conversation.leafId = replyId;
    conversation.lastMessageAt = at;
    await streamReply(ctx, reply, 0);
  });

  router.add("GET", "/api/chat/:messageId/stream", async (ctx) => {
    const message = ctx.store.messages.get(ctx.params.messageId);
    if (!message || message.role !== "assistant") throw new HttpError(404, "Resposta não encontrada.");
    const cursor = Number(ctx.query.get("cursor") ?? "0");
    if (!Number.isInteger(cursor) || cursor < 0) throw new HttpError(400, "Cursor inválido.");
    await streamReply(ctx, message, Math.min(cursor, message.text.length));
  });

  router.add("POST", "/api/chat/stop", ({ res, store, body }) => {
    const message = store.messages.get(body?.messageId);
    if (!message) throw new HttpError(404, "Resposta não encontrada.");
    message.status = "stopped";
    sendJson(res, 200, { ok: true });
  });

  router.add("POST", "/api/chat/warmup", ({ res }) => sendEmpty(res));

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
    sendJson(res, 200, { voices: [{ id: "ines", name: "Inês" }, { id: "rui", name: "Rui" }] }),
  );

  router.add("GET", "/api/conversations/:id/export", ({ res, store, params, query }) => {
    const conversation = findConversation(store, params.id);
    const format = query.get("format") ?? "md";
    const thread = threadOf(store, conversation);
    if (format === "json") {
      const bytes = Buffer.from(JSON.stringify({ conversation: publicConversation(conversation), messages: thread }, null, 2));
      sendBytes(res, 200, bytes, "application/json", { "content-disposition": `attachment; filename="${conversation.id}.json"` });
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
    const formats = { pdf: "application/pdf", docx: "application/vnd.openxmlformats-officedocument.wordprocessingml.document", pptx: "application/vnd.openxmlformats-officedocument.presentationml.presentation", xlsx: "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet" };
    const type = formats[body?.format];
    if (!type) throw new HttpError(400, "Formato desconhecido.");
    if (typeof body.title !== "string" || body.title.length < 1 || body.title.length > 120) throw new HttpError(400, "Título inválido.");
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
