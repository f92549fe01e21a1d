// Desktop sign-in: the providers list, the pages the system browser opens, the page that sends it on to the app's
// kelvadore: callback with a one-time code (showing that link too), and the code exchange that checks the PKCE
// verifier (S256). The seeded user is the one who signs in; the identity providers and the passkey are simulated
// by the pages.

import { createHash, randomBytes, timingSafeEqual } from "node:crypto";
import { HttpError, sendJson } from "../lib/http.mjs";

export const callbackBase = "kelvadore://auth";
/** A code is good once, for this long. */
export const codeLifetimeMs = 5 * 60 * 1000;

const pkceValue = /^[A-Za-z0-9_-]{43}$/;
// RFC 7636: 43 to 128 unreserved characters.
const verifierRule = /^[A-Za-z0-9._~-]{43,128}$/;

const providerNames = {
  google: "Google",
  "microsoft-entra-id": "Microsoft",
  apple: "Apple",
  github: "GitHub",
};

/**
 * The sign-in records of a store, made on first use (a reset makes a new store, and with it new records). Tests may
 * change `providers` to offer fewer of them.
 */
export function signInState(store) {
  store.signIn ??= {
    providers: Object.keys(providerNames),
    /** One-time codes: code -> {state, challenge, issuedAt}. */
    codes: new Map(),
  };
  return store.signIn;
}

function escapeHtml(text) {
  return String(text).replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
}

function sendPage(res, status, title, body) {
  res.writeHead(status, {
    "content-type": "text/html; charset=utf-8",
    "cache-control": "no-store",
    "referrer-policy": "no-referrer",
  });
  const head = `<meta charset="utf-8"><title>${escapeHtml(title)}</title>`;
  res.end(`<!doctype html><html lang="pt">${head}<body>${body}</body></html>`);
}

function refusePage(res, message) {
  sendPage(res, 400, "Pedido inválido", `<h1>Pedido inválido</h1><p>${escapeHtml(message)}</p>`);
}

/** The desktop's request in a query or form: client "desktop", and a state and challenge of 43 characters. */
function desktopRequest(params) {
  const client = params.get("client");
  const state = params.get("state") ?? "";
  const challenge = params.get("challenge") ?? "";
  if (client !== "desktop") return { error: "Cliente desconhecido." };
  if (!pkceValue.test(state) || !pkceValue.test(challenge)) return { error: "Pedido de autorização incompleto." };
  return { state, challenge };
}

function redirect(res, status, location) {
  res.writeHead(status, { location, "cache-control": "no-store", "referrer-policy": "no-referrer" });
  res.end();
}

/** The prefix of the Refresh header that sends the browser on to the app. */
export const appLinkRefresh = "0; url=";

/**
 * Signs the request in: a one-time code bound to its state and challenge, sent back through the app's scheme. The
 * page sends the browser on to the kelvadore: link at once and also shows it, to open by hand or to copy into the
 * app when no program takes the scheme (a build that was never installed).
 */
function sendToApp(res, store, { state, challenge }) {
  // 64 characters: within the 50 to 4,000 the desktop accepts.
  const code = randomBytes(48).toString("base64url");
  signInState(store).codes.set(code, { state, challenge, issuedAt: Date.now() });
  const link = `${callbackBase}?${new URLSearchParams([
    ["state", state],
    ["code", code],
  ])}`;
  res.setHeader("refresh", `${appLinkRefresh}${link}`);
  sendPage(
    res,
    200,
    "Voltar ao VadiVari",
    `<h1>Voltar ao VadiVari</h1>` +
      `<p>O login está feito. <a id="app-link" href="${escapeHtml(link)}">Abrir o VadiVari</a></p>` +
      `<p>Se a app não abrir, copia esta ligação e cola-a na app, em «A app não abriu?»:</p>` +
      `<p><textarea id="app-link-text" readonly rows="3" cols="80" aria-label="Ligação para a app">` +
      `${escapeHtml(link)}</textarea></p>`,
  );
}

/** A path of this site only, so the pages never send the browser elsewhere. */
function sitePath(text) {
  return typeof text === "string" && text.startsWith("/") && !text.startsWith("//") && !text.startsWith("/\\")
    ? text
    : null;
}

function sameText(a, b) {
  const left = Buffer.from(a);
  const right = Buffer.from(b);
  return left.length === right.length && timingSafeEqual(left, right);
}

export function register(router) {
  router.add(
    "GET",
    "/api/auth/providers",
    ({ res, store }) => {
      const offered = {};
      for (const id of signInState(store).providers) offered[id] = { name: providerNames[id] ?? id };
      sendJson(res, 200, offered);
    },
    { auth: false },
  );

  // An identity provider's round trip, cut short: the provider always says yes.
  router.add(
    "GET",
    "/api/app-auth/:provider",
    ({ res, store, params, query }) => {
      if (!signInState(store).providers.includes(params.provider)) return refusePage(res, "Fornecedor desconhecido.");
      const request = desktopRequest(query);
      if (request.error) return refusePage(res, request.error);
      sendToApp(res, store, request);
    },
    { auth: false },
  );

  // The e-mail page: a form that the browser posts back to sign in.
  router.add(
    "GET",
    "/mobile-auth",
    ({ res, store, query }) => {
      const request = desktopRequest(query);
      if (request.error) return refusePage(res, request.error);
      const hidden = [
        ["client", "desktop"],
        ["state", request.state],
        ["challenge", request.challenge],
      ]
        .map(([name, value]) => `<input type="hidden" name="${name}" value="${escapeHtml(value)}">`)
        .join("");
      sendPage(
        res,
        200,
        "Entrar no VadiVari",
        `<h1>Entrar no VadiVari</h1><form method="post" action="/mobile-auth">${hidden}` +
          `<label>Email <input type="email" name="email" value="${escapeHtml(store.user.email)}"></label>` +
          `<button type="submit">Continuar</button></form>`,
      );
    },
    { auth: false },
  );

  router.add(
    "POST",
    "/mobile-auth",
    ({ res, store, rawBody }) => {
      const form = new URLSearchParams(rawBody.toString("utf8"));
      const request = desktopRequest(form);
      if (request.error) return refusePage(res, request.error);
      if ((form.get("email") ?? "").trim().toLowerCase() !== store.user.email) {
        return refusePage(res, "Não existe nenhuma conta com este email.");
      }
      sendToApp(res, store, request);
    },
    { auth: false },
  );

  // The passkey and the registration succeed at once and go on to the e-mail page they were given.
  for (const path of ["/login", "/register"]) {
    router.add(
      "GET",
      path,
      ({ res, query }) => {
        const from = sitePath(query.get("from"));
        if (!from) return refusePage(res, "Destino inválido.");
        redirect(res, 302, from);
      },
      { auth: false },
    );
  }

  router.add(
    "POST",
    "/api/auth/mobile-exchange",
    ({ res, store, body }) => {
      const { code, verifier, state } = typeof body === "object" && body !== null ? body : {};
      if (typeof code !== "string" || typeof verifier !== "string" || typeof state !== "string") {
        throw new HttpError(400, "Pedido inválido.");
      }
      const codes = signInState(store).codes;
      const grant = codes.get(code);
      // Any attempt uses the code up, so a wrong verifier cannot be retried against it.
      codes.delete(code);
      if (!grant || Date.now() - grant.issuedAt > codeLifetimeMs) {
        throw new HttpError(400, "Esta autorização expirou ou já foi usada.");
      }
      if (!sameText(state, grant.state)) throw new HttpError(400, "O pedido não corresponde a esta autorização.");
      const challenge = verifierRule.test(verifier)
        ? createHash("sha256").update(verifier, "utf8").digest("base64url")
        : "";
      if (!sameText(challenge, grant.challenge)) throw new HttpError(400, "O verificador não corresponde ao pedido.");
      // 43 characters of letters, digits, "-" and "_", as the desktop requires.
      const token = randomBytes(32).toString("base64url");
      store.tokens.add(token);
      sendJson(res, 200, { token });
    },
    { auth: false },
  );
}
