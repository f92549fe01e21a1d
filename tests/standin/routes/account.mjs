// The signed-in account, the web hand-off and the device sign-out.

import { HttpError, sendEmpty, sendJson } from "../lib/http.mjs";
import { accountOf } from "./settings.mjs";

export function register(router) {
  router.add("GET", "/api/me", ({ res, store }) => {
    const { hasPassword, emailVerified } = accountOf(store);
    sendJson(res, 200, {
      user: { ...store.user },
      reasoningAllowed: true,
      visionEnabled: true,
      hasPassword,
      emailVerified,
    });
  });

  router.add("POST", "/api/auth/handoff", ({ res, store }) => {
    const code = store.secret();
    store.handoffCodes.set(code, Date.now());
    sendJson(res, 200, { code });
  });

  router.add("DELETE", "/api/auth/device/current", ({ res, store, token }) => {
    store.tokens.delete(token);
    sendEmpty(res);
  });

  // The web page the system browser opens with a hand-off code; the code is good once.
  router.add(
    "GET",
    "/desktop-open",
    ({ res, store, query }) => {
      const code = query.get("code") ?? "";
      const to = query.get("to") ?? "/";
      if (!store.handoffCodes.delete(code)) throw new HttpError(400, "Código de acesso inválido ou já usado.");
      // Only a path of this site: never an address elsewhere.
      const target = to.startsWith("/") && !to.startsWith("//") ? to : "/";
      res.writeHead(200, { "content-type": "text/html; charset=utf-8" });
      res.end(
        `<!doctype html><html lang="pt"><title>VadiVari</title><p>Sessão aberta em ${escapeHtml(target)}.</p></html>`,
      );
    },
    { auth: false },
  );
}

function escapeHtml(text) {
  return text.replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
}
