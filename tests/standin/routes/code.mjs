// Vorn Code model turns (POST /api/code/turn) and the pages its fetch tool reads (/paginas/...).
//
// A model turn answers a chat-completions stream. Tests queue scripted turns, in order, through `scriptTurns`
// or POST /__standin/code/turns: reasoning, text, tool calls whose pieces are split across frames (and may come
// index by index out of order), usage, an in-stream error, extra frames after "[DONE]", a refusal status with its
// body and headers (a 429 with retry-after, say) and a cut of the connection after some bytes. Without a script a
// turn answers one short text. Every turn's request body is kept for the tests (GET /__standin/code/turns).

import { HttpError, openEventStream, sendJson, sleep } from "../lib/http.mjs";
import { resolveTaskTargets } from "../lib/taskTargets.mjs";

const codeStates = new WeakMap();

function codeState(store) {
  let state = codeStates.get(store);
  if (!state) {
    state = { scripts: [], requests: [] };
    codeStates.set(store, state);
  }
  return state;
}

const isCount = (value) => Number.isInteger(value) && value >= 0;
const defaultTurn = { text: "Olá do Vorn Code." };

function checkScript(spec) {
  if (typeof spec !== "object" || spec === null || Array.isArray(spec)) {
    throw new HttpError(400, "O guião do turno tem de ser um objeto.");
  }
  for (const key of ["text", "reasoning", "error"]) {
    if (spec[key] !== undefined && typeof spec[key] !== "string") {
      throw new HttpError(400, `O valor de ${key} tem de ser texto.`);
    }
  }
  for (const key of ["chunkChars", "chunkMs", "status", "cutAfterBytes", "times"]) {
    if (spec[key] !== undefined && !isCount(spec[key])) {
      throw new HttpError(400, `O valor de ${key} tem de ser um inteiro não negativo.`);
    }
  }
  if (spec.status !== undefined && (spec.status < 200 || spec.status > 599)) {
    throw new HttpError(400, "O estado HTTP tem de estar entre 200 e 599.");
  }
  if (spec.toolCalls !== undefined) {
    if (!Array.isArray(spec.toolCalls)) throw new HttpError(400, "As chamadas de ferramentas têm de ser uma lista.");
    for (const call of spec.toolCalls) {
      if (typeof call?.name !== "string") throw new HttpError(400, "Cada chamada precisa de um nome.");
      if (call.arguments !== undefined && typeof call.arguments !== "string" && typeof call.arguments !== "object") {
        throw new HttpError(400, "Os argumentos de uma chamada são texto JSON ou um objeto.");
      }
    }
  }
  if (spec.after !== undefined && !Array.isArray(spec.after)) {
    throw new HttpError(400, "As linhas depois do fim têm de ser uma lista.");
  }
  return { times: 1, ...spec };
}

/**
 * Queues scripted turns. Each: `reasoning`, `text` (sent in pieces of `chunkChars`, every `chunkMs`), `toolCalls`
 * ([{id?, name, arguments (JSON text or a value), index?}], each call's name and arguments split across frames;
 * `interleave` sends the pieces of all calls in turns, last index first), `usage`, `error` (an in-stream error
 * after the rest), `done` (false: no "[DONE]" line), `after` (frames sent after "[DONE]"), `status` + `body` +
 * `headers` (a refused turn), `cutAfterBytes` (the connection drops after that many body bytes), `times`.
 */
export function scriptTurns(store, specs) {
  const list = Array.isArray(specs) ? specs : [specs];
  const checked = list.map(checkScript);
  codeState(store).scripts.push(...checked);
}

/** The request bodies of every model turn so far, oldest first. */
export function turnRequests(store) {
  return codeState(store).requests.map((body) => structuredClone(body));
}

function nextScript(store) {
  const { scripts } = codeState(store);
  const script = scripts[0];
  if (!script) return defaultTurn;
  script.times -= 1;
  if (script.times <= 0) scripts.shift();
  return script;
}

function pieces(text, size) {
  if (text === "") return [];
  const out = [];
  for (let at = 0; at < text.length; at += size) out.push(text.slice(at, at + size));
  return out;
}

const delta = (value) => ({ choices: [{ index: 0, delta: value }] });

/** Every frame of a scripted turn, in order, before "[DONE]". */
export function turnFrames(script) {
  const size = script.chunkChars || 8;
  const frames = [];
  for (const piece of pieces(script.reasoning ?? "", size)) frames.push(delta({ reasoning_content: piece }));
  for (const piece of pieces(script.text ?? "", size)) frames.push(delta({ content: piece }));
  const calls = (script.toolCalls ?? []).map((call, position) => {
    const index = call.index ?? position;
    const args = typeof call.arguments === "string" ? call.arguments : JSON.stringify(call.arguments ?? {});
    const half = Math.ceil(call.name.length / 2);
    const first = { index, function: { name: call.name.slice(0, half), arguments: "" } };
    if (call.id !== undefined) first.id = call.id;
    const rest = [{ index, function: { name: call.name.slice(half) } }];
    for (const piece of pieces(args, size)) rest.push({ index, function: { arguments: piece } });
    return [first, ...rest];
  });
  if (script.interleave) {
    const queues = calls.reverse();
    while (queues.some((queue) => queue.length > 0)) {
      for (const queue of queues) if (queue.length > 0) frames.push(delta({ tool_calls: [queue.shift()] }));
    }
  } else {
    for (const queue of calls) for (const piece of queue) frames.push(delta({ tool_calls: [piece] }));
  }
  if (script.usage) frames.push({ choices: [], usage: script.usage });
  if (script.error !== undefined) frames.push({ error: { message: script.error } });
  return frames;
}

async function answerTurn(ctx) {
  const { res, body, store } = ctx;
  if (typeof body !== "object" || body === null || typeof body.brand !== "string" || !Array.isArray(body.messages)) {
    throw new HttpError(400, "Pedido inválido.");
  }
  codeState(store).requests.push(body);
  const script = resolveTaskTargets(nextScript(store), body);
  if (script.status !== undefined && (script.status < 200 || script.status > 299)) {
    sendJson(res, script.status, script.body ?? { error: { message: "Recusado.", code: "scripted" } }, script.headers);
    return;
  }
  const fault = script.cutAfterBytes !== undefined ? { cutAfterBytes: script.cutAfterBytes } : ctx.fault;
  const stream = openEventStream({ ...ctx, fault });
  const pace = script.chunkMs ?? 2;
  for (const frame of turnFrames(script)) {
    if (stream.closed) return;
    stream.send(frame);
    if (pace > 0) await sleep(pace);
  }
  if (script.done !== false) stream.raw("data: [DONE]\n\n");
  for (const frame of script.after ?? [])
    stream.raw(`data: ${typeof frame === "string" ? frame : JSON.stringify(frame)}\n\n`);
  stream.end();
}

const page =
  "<!doctype html><html><head><title>Ajuda</title><style>p{color:red}</style><script>alert(1)</script></head>" +
  "<body><h1>Guia</h1><p>Primeiro &amp; segundo</p><!-- nota --><div>Fim&nbsp;da página</div></body></html>";

function sendPage(res, status, text, contentType, headers = {}) {
  const bytes = Buffer.from(text);
  res.writeHead(status, { "content-type": contentType, "content-length": bytes.length, ...headers });
  res.end(bytes);
}

export function register(router) {
  const control = (method, path, handler) => router.add(method, `/__standin/code${path}`, handler, { auth: false });
  control("POST", "/turns", ({ res, store, body }) => {
    scriptTurns(store, body);
    res.writeHead(204);
    res.end();
  });
  control("GET", "/turns", ({ res, store }) =>
    sendJson(res, 200, { requests: turnRequests(store), queued: codeState(store).scripts.length }),
  );
  control("DELETE", "/turns", ({ res, store }) => {
    codeState(store).scripts.length = 0;
    res.writeHead(204);
    res.end();
  });

  router.add("POST", "/api/code/turn", answerTurn);

  // Pages for the fetch tool: no token, as the tool sends none.
  const pages = (path, handler) => router.add("GET", `/paginas${path}`, handler, { auth: false });
  pages("/guia.html", ({ res }) => sendPage(res, 200, page, "text/html; charset=utf-8"));
  pages("/notas.txt", ({ res }) => sendPage(res, 200, "linha 1\n<b>não é html</b>\n", "text/plain; charset=utf-8"));
  pages("/vazia", ({ res }) => sendPage(res, 200, "", "text/plain"));
  pages("/estado/:codigo", ({ res, params }) => {
    const status = Number(params.codigo);
    if (!Number.isInteger(status) || status < 200 || status > 599) throw new HttpError(400, "Estado inválido.");
    sendPage(res, status, "estado pedido", "text/plain");
  });
  // ?para=<url> redirects there (with ?codigo=, 302 by default); /cadeia/<n> redirects n + 1 times, then the guide.
  pages("/redirecionar", ({ res, query }) => {
    const to = query.get("para");
    if (!to) throw new HttpError(400, "Falta o destino.");
    res.writeHead(Number(query.get("codigo") ?? 302), { location: to });
    res.end();
  });
  pages("/cadeia/:n", ({ res, params }) => {
    const n = Number(params.n);
    if (!isCount(n)) throw new HttpError(400, "Contagem inválida.");
    res.writeHead(302, { location: n === 0 ? "/paginas/guia.html" : `/paginas/cadeia/${n - 1}` });
    res.end();
  });
  // ?mb=<n> MiB of text, written as fast as the reader takes it.
  pages("/grande", async ({ res, query }) => {
    const total = Math.min(Number(query.get("mb") ?? 50), 200) * 1024 * 1024;
    res.writeHead(200, { "content-type": "text/plain; charset=utf-8", "content-length": total });
    const block = Buffer.alloc(64 * 1024, "a");
    let sent = 0;
    let closed = false;
    res.on("close", () => {
      closed = true;
    });
    while (sent < total && !closed) {
      const size = Math.min(block.length, total - sent);
      sent += size;
      if (!res.write(block.subarray(0, size))) await new Promise((resolve) => res.once("drain", resolve));
    }
    res.end();
  });
  // Never ends: a little text, then a line every second until the reader goes away.
  pages("/sem-fim", async ({ res }) => {
    res.writeHead(200, { "content-type": "text/plain; charset=utf-8" });
    let closed = false;
    res.on("close", () => {
      closed = true;
    });
    res.write("começo\n");
    while (!closed) {
      await sleep(1000);
      if (!closed) res.write("mais\n");
    }
  });
}
