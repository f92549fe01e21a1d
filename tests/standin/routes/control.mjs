// The tests' control endpoints under /__standin/: the request log, fault switches, tokens and a reset. They need no
// token and are never logged.

import { HttpError, sendEmpty, sendJson } from "../lib/http.mjs";

const tokenRule = /^[A-Za-z0-9_-]{20,256}$/;

export function register(router, standin) {
  const control = (method, path, handler) => router.add(method, `/__standin${path}`, handler, { auth: false });

  control("GET", "/health", ({ res }) => sendJson(res, 200, { ok: true }));
  control("GET", "/log", ({ res }) => sendJson(res, 200, { requests: standin.log }));
  control("DELETE", "/log", ({ res }) => {
    standin.log.length = 0;
    sendEmpty(res);
  });

  control("GET", "/faults", ({ res }) => sendJson(res, 200, { faults: standin.faults.list() }));
  control("POST", "/faults", ({ res, body }) => {
    try {
      sendJson(res, 200, { id: standin.faults.add(body) });
    } catch (error) {
      throw new HttpError(400, error.message);
    }
  });
  control("DELETE", "/faults", ({ res }) => {
    standin.faults.clear();
    sendEmpty(res);
  });
  control("DELETE", "/faults/:id", ({ res, params }) => {
    standin.faults.remove(Number(params.id));
    sendEmpty(res);
  });

  control("POST", "/tokens", ({ res, store, body }) => {
    if (typeof body?.token !== "string" || !tokenRule.test(body.token)) throw new HttpError(400, "Sessão inválida.");
    store.tokens.add(body.token);
    sendEmpty(res);
  });
  control("DELETE", "/tokens/:token", ({ res, store, params }) => {
    store.tokens.delete(params.token);
    sendEmpty(res);
  });

  control("POST", "/reset", ({ res }) => {
    standin.reset();
    sendEmpty(res);
  });
}
