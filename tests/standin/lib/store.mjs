// The stand-in's in-memory records, seeded with one user and a little of everything. Nothing is persisted.

import { randomBytes } from "node:crypto";

/** The token of the seeded user (43 characters of letters, digits, "_" and "-", as a real sign-in gives). */
export const STANDIN_TOKEN = "standin_token_0123456789abcdefghijklmnopqrs";

export function createStore() {
  let counter = 0;
  const now = () => new Date().toISOString();
  const store = {
    /** A fresh id with a readable prefix. */
    id(prefix) {
      counter += 1;
      return `${prefix}${counter}`;
    },
    secret() {
      return randomBytes(24).toString("base64url");
    },
    now,
    tokens: new Set([STANDIN_TOKEN]),
    user: { name: "Ana Teste", email: "ana@exemplo.pt" },
    handoffCodes: new Map(),
    conversations: new Map(),
    messages: new Map(),
    groups: new Map(),
    artifacts: new Map(),
    shares: new Map(),
    files: new Map(),
    tasks: new Map(),
    sessions: new Map(),
    workFiles: new Map(),
    schedules: new Map(),
    savedSessions: new Map(),
    preferences: { modoAprovacao: "manual", planoAntes: "perguntar", notificar: true, sites: [], ferramentas: [] },
    /** The desktop release the update feed offers (routes/updates.mjs), none at first. */
    release: null,
    /** While set, downloads of the release stop part-way until it is lifted (routes/updates.mjs). */
    releaseHold: null,
    /** Listeners of task changes, by task id (the event and live streams). */
    taskListeners: new Map(),
  };

  const groupId = store.id("g");
  store.groups.set(groupId, { id: groupId, name: "Trabalho", memory: "" });

  const conversationId = store.id("c");
  const firstId = store.id("m");
  const replyId = store.id("m");
  const at = now();
  store.conversations.set(conversationId, {
    id: conversationId,
    title: "Boas-vindas",
    pinned: false,
    groupId: null,
    archived: false,
    lastMessageAt: at,
    leafId: replyId,
  });
  store.messages.set(firstId, textMessage(firstId, conversationId, null, "user", "Olá!", null, at));
  store.messages.set(
    replyId,
    textMessage(replyId, conversationId, firstId, "assistant", "Olá! Em que posso ajudar?", "vorn/orvan-2", at),
  );

  const artifactId = store.id("a");
  store.artifacts.set(artifactId, {
    id: artifactId,
    title: "Notas",
    kind: "markdown",
    language: null,
    content: "# Notas\n",
    conversationId,
    updatedAt: at,
  });

  const savedId = store.id("ss");
  const expires = new Date(Date.now() + 30 * 86400_000).toISOString();
  store.savedSessions.set(savedId, {
    id: savedId,
    origin: "https://exemplo.pt",
    enabled: true,
    updatedAt: at,
    expiresAt: expires,
    cookieCount: 3,
  });
  return store;
}

export function textMessage(id, conversationId, parentId, role, text, model, createdAt) {
  return {
    id,
    conversationId,
    parentId,
    role,
    content: [{ type: "text", text }],
    text,
    model,
    status: "complete",
    inputTokens: role === "assistant" ? 12 : 0,
    outputTokens: role === "assistant" ? Math.ceil(text.length / 4) : 0,
    costUsd: 0,
    error: null,
    generationMs: role === "assistant" ? 40 : 0,
    createdAt,
  };
}

/**
 * Adds a conversation of question-and-answer exchanges (`[question, answer]` pairs, answered by vorn/orvan-2) to
 * the store, every message made at `at`; answers its id and its messages' ids, oldest first.
 */
export function addConversation(store, { title, exchanges, at = new Date().toISOString() }) {
  const id = store.id("c");
  const messageIds = [];
  let parentId = null;
  for (const [question, answer] of exchanges) {
    for (const [role, text, model] of [
      ["user", question, null],
      ["assistant", answer, "vorn/orvan-2"],
    ]) {
      const messageId = store.id("m");
      store.messages.set(messageId, textMessage(messageId, id, parentId, role, text, model, at));
      messageIds.push(messageId);
      parentId = messageId;
    }
  }
  store.conversations.set(id, {
    id,
    title,
    pinned: false,
    groupId: null,
    archived: false,
    lastMessageAt: at,
    leafId: parentId,
  });
  return { id, messageIds };
}
