// Conversations with their groups, sharing and search, and the artifacts.

import { HttpError, sendEmpty, sendJson } from "../lib/http.mjs";
import { findConversation, latestDescendant, publicConversation, threadOf } from "../lib/threads.mjs";

function pageOf(items, query) {
  const limitText = query.get("limit");
  if (limitText === null) return { page: items, nextCursor: null };
  const limit = Number(limitText);
  if (!Number.isInteger(limit) || limit < 1 || limit > 200) throw new HttpError(400, "Limite inválido.");
  const start = Number(query.get("cursor") ?? "0");
  if (!Number.isInteger(start) || start < 0) throw new HttpError(400, "Cursor inválido.");
  const page = items.slice(start, start + limit);
  return { page, nextCursor: start + limit < items.length ? String(start + limit) : null };
}

function pick(body, keys) {
  if (typeof body !== "object" || body === null) throw new HttpError(400, "Pedido inválido.");
  const out = {};
  for (const key of keys) if (key in body) out[key] = body[key];
  return out;
}

export function register(router) {
  router.add("GET", "/api/conversations", ({ res, store, query }) => {
    const archived = query.get("archived") === "true";
    const search = (query.get("search") ?? "").toLowerCase();
    const items = [...store.conversations.values()]
      .filter((conversation) => conversation.archived === archived)
      .filter((conversation) => search === "" || conversation.title.toLowerCase().includes(search))
      .sort((a, b) => Number(b.pinned) - Number(a.pinned) || b.lastMessageAt.localeCompare(a.lastMessageAt))
      .map(publicConversation);
    const { page, nextCursor } = pageOf(items, query);
    sendJson(res, 200, { conversations: page, nextCursor });
  });

  router.add("GET", "/api/conversations/:id", ({ res, store, params }) => {
    const conversation = findConversation(store, params.id);
    sendJson(res, 200, { conversation: publicConversation(conversation), messages: threadOf(store, conversation) });
  });

  router.add("PATCH", "/api/conversations/:id", ({ res, store, params, body }) => {
    const conversation = findConversation(store, params.id);
    const patch = pick(body, ["title", "pinned", "groupId", "archived"]);
    if ("title" in patch && (typeof patch.title !== "string" || patch.title.trim() === "")) {
      throw new HttpError(400, "O título não pode ficar vazio.");
    }
    if ("groupId" in patch && patch.groupId !== null && !store.groups.has(patch.groupId)) {
      throw new HttpError(404, "Grupo não encontrado.");
    }
    Object.assign(conversation, patch);
    sendJson(res, 200, { conversation: publicConversation(conversation) });
  });

  router.add("DELETE", "/api/conversations/:id", ({ res, store, params }) => {
    findConversation(store, params.id);
    store.conversations.delete(params.id);
    for (const [id, message] of store.messages) if (message.conversationId === params.id) store.messages.delete(id);
    sendEmpty(res);
  });

  router.add("POST", "/api/conversations/:id/leaf", ({ res, store, params, body }) => {
    const conversation = findConversation(store, params.id);
    const message = store.messages.get(body?.messageId);
    if (!message || message.conversationId !== conversation.id) throw new HttpError(404, "Mensagem não encontrada.");
    conversation.leafId = latestDescendant(store, conversation.id, message.id);
    sendJson(res, 200, { messages: threadOf(store, conversation) });
  });

  router.add("GET", "/api/conversations/:id/share", ({ res, store, params }) => {
    findConversation(store, params.id);
    sendJson(res, 200, { url: store.shares.get(params.id) ?? null });
  });

  router.add("POST", "/api/conversations/:id/share", ({ res, store, params, baseUrl }) => {
    findConversation(store, params.id);
    const url = store.shares.get(params.id) ?? `${baseUrl}/partilha/${store.secret()}`;
    store.shares.set(params.id, url);
    sendJson(res, 200, { url });
  });

  router.add("DELETE", "/api/conversations/:id/share", ({ res, store, params }) => {
    findConversation(store, params.id);
    store.shares.delete(params.id);
    sendEmpty(res);
  });

  router.add("GET", "/api/search", ({ res, store, query }) => {
    const q = (query.get("q") ?? "").toLowerCase().trim();
    const conversations = [];
    const messages = [];
    if (q !== "") {
      for (const conversation of store.conversations.values()) {
        if (conversation.title.toLowerCase().includes(q))
          conversations.push({ id: conversation.id, title: conversation.title });
      }
      for (const message of store.messages.values()) {
        const conversation = store.conversations.get(message.conversationId);
        if (conversation && message.text.toLowerCase().includes(q)) {
          messages.push({
            id: message.id,
            conversationId: conversation.id,
            conversationTitle: conversation.title,
            snippet: message.text.slice(0, 120),
          });
        }
      }
    }
    sendJson(res, 200, { conversations, messages });
  });

  router.add("GET", "/api/groups", ({ res, store }) => sendJson(res, 200, { groups: [...store.groups.values()] }));

  router.add("POST", "/api/groups", ({ res, store, body }) => {
    if (typeof body?.name !== "string" || body.name.trim() === "")
      throw new HttpError(400, "O grupo precisa de um nome.");
    const group = { id: store.id("g"), name: body.name, memory: "" };
    store.groups.set(group.id, group);
    sendJson(res, 200, { group });
  });

  router.add("PATCH", "/api/groups/:id", ({ res, store, params, body }) => {
    const group = store.groups.get(params.id);
    if (!group) throw new HttpError(404, "Grupo não encontrado.");
    Object.assign(group, pick(body, ["name", "memory"]));
    sendJson(res, 200, { group });
  });

  router.add("DELETE", "/api/groups/:id", ({ res, store, params }) => {
    if (!store.groups.delete(params.id)) throw new HttpError(404, "Grupo não encontrado.");
    for (const conversation of store.conversations.values())
      if (conversation.groupId === params.id) conversation.groupId = null;
    sendEmpty(res);
  });

  router.add("GET", "/api/artifacts", ({ res, store }) =>
    sendJson(res, 200, { artifacts: [...store.artifacts.values()] }),
  );

  router.add("POST", "/api/artifacts", ({ res, store, body }) => {
    const fields = pick(body, ["title", "kind", "content", "language", "conversationId"]);
    if (typeof fields.title !== "string" || typeof fields.kind !== "string" || typeof fields.content !== "string") {
      throw new HttpError(400, "O artefacto precisa de título, tipo e conteúdo.");
    }
    const artifact = { language: null, ...fields, id: store.id("a"), updatedAt: store.now() };
    store.artifacts.set(artifact.id, artifact);
    sendJson(res, 200, { artifact });
  });

  router.add("PATCH", "/api/artifacts/:id", ({ res, store, params, body }) => {
    const artifact = store.artifacts.get(params.id);
    if (!artifact) throw new HttpError(404, "Artefacto não encontrado.");
    Object.assign(artifact, pick(body, ["title", "content"]), { updatedAt: store.now() });
    sendJson(res, 200, { artifact });
  });

  router.add("DELETE", "/api/artifacts/:id", ({ res, store, params }) => {
    if (!store.artifacts.delete(params.id)) throw new HttpError(404, "Artefacto não encontrado.");
    sendEmpty(res);
  });
}
