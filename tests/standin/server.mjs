#!/usr/bin/env node
// A dependency-free stand-in of the VadiVari service for the tests and the local run. Bound to 127.0.0.1 only.
//
//   node tests/standin/server.mjs --port <p> --lifetime <seconds, 0 = unbounded>
//
// As a module: `const standin = await startStandin({ port: 0 })` answers {url, port, close, log, faults, store,
// reset}. Tests steer it through `faults` and `store` (or over HTTP under /__standin/) and read `log`.

import { createServer } from "node:http";
import { fileURLToPath } from "node:url";
import { answerPreflight, applyCors } from "./lib/cors.mjs";
import { createFaults } from "./lib/faults.mjs";
import { HttpError, createRouter, readBody, sendError, sendJson, sleep } from "./lib/http.mjs";
import { STANDIN_TOKEN, createStore } from "./lib/store.mjs";
import { routeModules } from "./routes/index.mjs";

export { STANDIN_TOKEN };

const logBodyLimit = 64 * 1024;

function bearerToken(req) {
  const header = req.headers.authorization ?? "";
  return header.startsWith("Bearer ") ? header.slice("Bearer ".length) : "";
}

function logEntry(req, rawBody) {
  const contentType = req.headers["content-type"] ?? "";
  let body = null;
  if (rawBody.length > 0) {
    body = contentType.startsWith("multipart/")
      ? rawBody.subarray(0, logBodyLimit).toString("latin1")
      : rawBody.subarray(0, logBodyLimit).toString("utf8");
  }
  return {
    method: req.method,
    path: req.url,
    headers: { ...req.headers },
    body,
    status: null,
    at: new Date().toISOString(),
  };
}

function answerFault(res, fault) {
  const headers = { ...(fault.headers ?? {}) };
  if (fault.bodyText !== undefined) {
    res.writeHead(fault.status, { "content-type": fault.contentType ?? "text/html; charset=utf-8", ...headers });
    res.end(fault.bodyText);
  } else if ("body" in fault) {
    sendJson(res, fault.status, fault.body, headers);
  } else {
    res.writeHead(fault.status, headers);
    res.end();
  }
}

/** Starts the stand-in; `lifetime` in seconds (0 = until closed). */
export async function startStandin({ port = 0, lifetime = 0 } = {}) {
  const router = createRouter();
  const standin = {
    log: [],
    faults: createFaults(),
    store: createStore(),
    reset() {
      standin.store = createStore();
      standin.log.length = 0;
      standin.faults.clear();
    },
  };
  for (const module of routeModules) module.register(router, standin);

  const sockets = new Set();
  const server = createServer(async (req, res) => {
    let url;
    try {
      url = new URL(req.url ?? "/", "http://127.0.0.1");
    } catch {
      res.writeHead(400);
      res.end();
      return;
    }
    const path = url.pathname;
    const isControl = path.startsWith("/__standin/");
    if (req.method === "OPTIONS") {
      if (!isControl) standin.log.push({ ...logEntry(req, Buffer.alloc(0)), status: 204 });
      answerPreflight(req, res);
      return;
    }
    applyCors(req, res);
    let rawBody;
    try {
      rawBody = await readBody(req);
    } catch (error) {
      if (!res.headersSent) sendError(res, error);
      return;
    }
    const entry = isControl ? null : logEntry(req, rawBody);
    if (entry) {
      standin.log.push(entry);
      res.on("finish", () => {
        entry.status = res.statusCode;
      });
      res.on("close", () => {
        entry.status ??= res.statusCode;
      });
    }
    try {
      const fault = isControl ? null : standin.faults.take(req.method, path);
      if (fault?.delayMs) await sleep(fault.delayMs);
      if (fault?.status !== undefined) {
        answerFault(res, fault);
        return;
      }
      const matched = router.match(req.method, path);
      if (!matched) throw new HttpError(404, "Caminho desconhecido.");
      if (matched.methodNotAllowed) throw new HttpError(405, "Método não permitido.");
      const token = bearerToken(req);
      if (matched.route.auth && !standin.store.tokens.has(token)) throw new HttpError(401, "Sessão expirada.");
      let body;
      if (rawBody.length > 0 && (req.headers["content-type"] ?? "").startsWith("application/json")) {
        try {
          body = JSON.parse(rawBody.toString("utf8"));
        } catch {
          throw new HttpError(400, "Pedido inválido.");
        }
      }
      await matched.route.handler({
        req,
        res,
        method: req.method,
        path,
        query: url.searchParams,
        params: matched.params,
        rawBody,
        body,
        token,
        fault,
        store: standin.store,
        baseUrl: `http://127.0.0.1:${server.address().port}`,
      });
    } catch (error) {
      if (!res.headersSent) sendError(res, error);
      else res.destroy();
    }
  });
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });

  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", resolve);
  });

  let lifetimeTimer = null;
  const close = () =>
    new Promise((resolve) => {
      if (lifetimeTimer) clearTimeout(lifetimeTimer);
      server.close(() => resolve());
      // Open event streams would hold the server forever.
      for (const socket of sockets) socket.destroy();
    });
  if (lifetime > 0) lifetimeTimer = setTimeout(close, lifetime * 1000);

  const actualPort = server.address().port;
  return {
    url: `http://127.0.0.1:${actualPort}`,
    port: actualPort,
    close,
    get log() {
      return standin.log;
    },
    faults: standin.faults,
    get store() {
      return standin.store;
    },
    reset: () => standin.reset(),
    closed: new Promise((resolve) => server.once("close", resolve)),
  };
}

function parseArgs(argv) {
  const options = { port: 37519, lifetime: 0 };
  for (let i = 0; i < argv.length; i++) {
    const name = argv[i];
    const value = argv[i + 1];
    if (name === "--port" || name === "--lifetime") {
      const number = Number(value);
      if (!Number.isInteger(number) || number < 0 || (name === "--port" && number > 65535)) {
        throw new Error(`Invalid value for ${name}: ${value}`);
      }
      options[name.slice(2)] = number;
      i += 1;
    } else {
      throw new Error(`Unknown option: ${name}`);
    }
  }
  return options;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  let options;
  try {
    options = parseArgs(process.argv.slice(2));
  } catch (error) {
    console.error(error.message);
    console.error("Usage: node tests/standin/server.mjs --port <p> --lifetime <seconds, 0 = no end>");
    process.exit(2);
  }
  const standin = await startStandin(options);
  console.log(`Stand-in service at ${standin.url}`);
  const stop = () => standin.close().then(() => process.exit(0));
  process.on("SIGINT", stop);
  process.on("SIGTERM", stop);
  await standin.closed;
  process.exit(0);
}
