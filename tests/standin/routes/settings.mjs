// The account's settings and what the settings dialog reads: usage, linked providers, memories, the security
// summary, and the delete-all of conversations. A control route varies the signed-in user's record.

import { HttpError, sendEmpty, sendJson } from "../lib/http.mjs";

/** The seeded account's password. */
export const STANDIN_PASSWORD = "password-de-teste-123";

const styles = new Set(["concise", "normal", "detailed"]);
const limits = { aboutUser: 2000, customInstructions: 4000 };

/** The account records of this store, made on first use (a reset makes a new store, so they start afresh). */
export function accountOf(store) {
  store.account ??= {
    hasPassword: true,
    password: STANDIN_PASSWORD,
    deleted: false,
    emailVerified: true,
    settings: { aboutUser: "", customInstructions: "", memoryEnabled: true, responseStyle: "normal" },
    usage: { inputTokens: 15230, outputTokens: 4810, costUsd: 1.37 },
    providers: [
      { provider: "google", connected: true },
      { provider: "github", connected: false },
    ],
    memories: [
      { id: "mem1", text: "Trabalha em Lisboa." },
      { id: "mem2", text: "Prefere respostas curtas." },
    ],
    security: { ativo: true, fatores: [{ tipo: "totp" }], dispositivos: [{ id: "d1" }] },
    sessions: { sessoes: [{ id: "s1" }, { id: "s2" }], aparelhos: [{ id: "a1" }], chaves: [], apps: [{ id: "app1" }] },
  };
  return store.account;
}

function settingsPatch(body) {
  if (typeof body !== "object" || body === null || Array.isArray(body)) throw new HttpError(400, "Pedido inválido.");
  const patch = {};
  for (const key of ["aboutUser", "customInstructions"]) {
    if (!(key in body)) continue;
    if (typeof body[key] !== "string") throw new HttpError(400, "O texto tem de ser uma frase.");
    if (body[key].length > limits[key]) throw new HttpError(400, "O texto é demasiado longo.");
    patch[key] = body[key];
  }
  if ("memoryEnabled" in body) {
    if (typeof body.memoryEnabled !== "boolean") throw new HttpError(400, "A memória liga-se ou desliga-se.");
    patch.memoryEnabled = body.memoryEnabled;
  }
  if ("responseStyle" in body) {
    if (!styles.has(body.responseStyle)) throw new HttpError(400, "Estilo de resposta desconhecido.");
    patch.responseStyle = body.responseStyle;
  }
  return patch;
}

export function register(router) {
  router.add("GET", "/api/settings", ({ res, store }) => sendJson(res, 200, { settings: accountOf(store).settings }));

  router.add("PATCH", "/api/settings", ({ res, store, body }) => {
    const account = accountOf(store);
    account.settings = { ...account.settings, ...settingsPatch(body) };
    sendJson(res, 200, { settings: account.settings });
  });

  router.add("GET", "/api/usage", ({ res, store, query }) => {
    if (query.get("period") !== "month") throw new HttpError(400, "Período desconhecido.");
    sendJson(res, 200, { summary: accountOf(store).usage });
  });

  router.add("GET", "/api/account/connections", ({ res, store }) =>
    sendJson(res, 200, { providers: accountOf(store).providers }),
  );

  router.add("GET", "/api/memories", ({ res, store }) => sendJson(res, 200, { memories: accountOf(store).memories }));

  router.add("DELETE", "/api/memories", ({ res, store }) => {
    accountOf(store).memories = [];
    sendEmpty(res);
  });

  router.add("DELETE", "/api/memories/:id", ({ res, store, params }) => {
    const account = accountOf(store);
    if (!account.memories.some((memory) => memory.id === params.id))
      throw new HttpError(404, "Memória não encontrada.");
    account.memories = account.memories.filter((memory) => memory.id !== params.id);
    sendEmpty(res);
  });

  router.add("GET", "/api/seguranca", ({ res, store }) => sendJson(res, 200, accountOf(store).security));
  router.add("GET", "/api/seguranca/sessoes", ({ res, store }) => sendJson(res, 200, accountOf(store).sessions));

  // Every conversation of the account, with its messages; only with the typed confirmation word.
  router.add("DELETE", "/api/conversations", ({ res, store, body }) => {
    if (body?.confirm !== "APAGAR") throw new HttpError(400, "Falta a confirmação.");
    const deleted = store.conversations.size;
    store.conversations.clear();
    store.messages.clear();
    store.shares.clear();
    sendJson(res, 200, { deleted });
  });

  router.add("POST", "/api/account/password", ({ res, store, body }) => {
    const account = accountOf(store);
    if (typeof body !== "object" || body === null) throw new HttpError(400, "Pedido inválido.");
    if (account.hasPassword && body.currentPassword !== account.password) {
      throw new HttpError(403, "A password atual não está certa.");
    }
    const next = body.newPassword;
    if (typeof next !== "string" || next.length < 15 || next.length > 128) {
      throw new HttpError(400, "A password nova tem de ter entre 15 e 128 caracteres.");
    }
    account.password = next;
    account.hasPassword = true;
    sendEmpty(res);
  });

  // The whole account, after the typed word and the password; the session that asked ends with it.
  router.add("DELETE", "/api/account", ({ res, store, body, token }) => {
    const account = accountOf(store);
    if (body?.confirm !== "APAGAR") throw new HttpError(400, "Falta a confirmação.");
    if (account.hasPassword && body.currentPassword !== account.password) {
      throw new HttpError(403, "A password atual não está certa.");
    }
    account.deleted = true;
    store.tokens.delete(token);
    sendEmpty(res);
  });

  // Tests vary the signed-in user's record and the account's data here.
  router.add(
    "POST",
    "/__standin/account",
    ({ res, store, body }) => {
      const account = accountOf(store);
      if (typeof body !== "object" || body === null) throw new HttpError(400, "Pedido inválido.");
      if (typeof body.hasPassword === "boolean") account.hasPassword = body.hasPassword;
      if (typeof body.emailVerified === "boolean") account.emailVerified = body.emailVerified;
      if (typeof body.password === "string") account.password = body.password;
      for (const key of ["settings", "usage", "providers", "memories", "security", "sessions"]) {
        if (key in body) account[key] = body[key];
      }
      sendEmpty(res);
    },
    { auth: false },
  );
}
