// Small HTTP helpers of the stand-in: a router with path parameters, body reading, JSON, bytes and event-stream
// answers.

export class HttpError extends Error {
  /** An answer {"error": message} (or {"error": {message, code}} when a code is given) with this status. */
  constructor(status, message, code) {
    super(message);
    this.status = status;
    this.code = code;
  }
}

export function createRouter() {
  const routes = [];
  return {
    /** `pattern` is a path whose ":name" segments are parameters (one segment each, percent-decoded). */
    add(method, pattern, handler, { auth = true } = {}) {
      routes.push({ method, segments: pattern.split("/"), handler, auth });
    },
    match(method, path) {
      const segments = path.split("/");
      let pathMatched = false;
      for (const route of routes) {
        const params = matchSegments(route.segments, segments);
        if (!params) continue;
        pathMatched = true;
        if (route.method === method) return { route, params };
      }
      return pathMatched ? { methodNotAllowed: true } : null;
    },
  };
}

function matchSegments(pattern, segments) {
  if (pattern.length !== segments.length) return null;
  const params = {};
  for (let i = 0; i < pattern.length; i++) {
    const want = pattern[i];
    const got = segments[i];
    if (want.startsWith(":")) {
      if (got === "") return null;
      try {
        params[want.slice(1)] = decodeURIComponent(got);
      } catch {
        return null;
      }
    } else if (want !== got) {
      return null;
    }
  }
  return params;
}

export function readBody(req, limit = 32 * 1024 * 1024) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on("data", (chunk) => {
      size += chunk.length;
      if (size > limit) {
        reject(new HttpError(413, "O pedido é demasiado grande."));
        req.destroy();
        return;
      }
      chunks.push(chunk);
    });
    req.on("end", () => resolve(Buffer.concat(chunks)));
    req.on("error", reject);
  });
}

/** The parts of a multipart/form-data body. */
export function parseMultipart(buffer, contentType) {
  const match = /boundary=(?:"([^"]+)"|([^;]+))/i.exec(contentType);
  if (!match) throw new HttpError(400, "Formulário inválido.");
  const delimiter = Buffer.from(`--${match[1] ?? match[2]}`);
  const parts = [];
  let at = buffer.indexOf(delimiter);
  while (at >= 0) {
    const start = at + delimiter.length;
    if (buffer.slice(start, start + 2).toString() === "--") break;
    const next = buffer.indexOf(delimiter, start);
    if (next < 0) break;
    const part = buffer.slice(start + 2, next - 2);
    const split = part.indexOf("\r\n\r\n");
    if (split >= 0) {
      const head = part.slice(0, split).toString("utf8");
      const data = part.slice(split + 4);
      const disposition = /content-disposition:[^\r\n]*/i.exec(head)?.[0] ?? "";
      const name = /\bname="([^"]*)"/i.exec(disposition)?.[1];
      const filename = /\bfilename="([^"]*)"/i.exec(disposition)?.[1];
      const type = /content-type:\s*([^\r\n]+)/i.exec(head)?.[1]?.trim();
      if (name !== undefined) parts.push({ name, filename, contentType: type, data });
    }
    at = next;
  }
  return parts;
}

export function sendJson(res, status, value, headers = {}) {
  const body = Buffer.from(JSON.stringify(value));
  res.writeHead(status, {
    "content-type": "application/json; charset=utf-8",
    "content-length": body.length,
    ...headers,
  });
  res.end(body);
}

export function sendBytes(res, status, bytes, contentType, headers = {}) {
  res.writeHead(status, { "content-type": contentType, "content-length": bytes.length, ...headers });
  res.end(bytes);
}

export function sendEmpty(res, status = 204, headers = {}) {
  res.writeHead(status, headers);
  res.end();
}

export function sendError(res, error) {
  const status = error instanceof HttpError ? error.status : 500;
  const message = error instanceof HttpError ? error.message : "Erro interno do serviço de testes.";
  sendJson(res, status, { error: error?.code ? { message, code: error.code } : message });
}

/**
 * Opens an event stream. A fault with `cutAfterEvents` or `cutAfterBytes` breaks the connection at that point
 * (mid-event and mid-character, for a byte count), without the stream's normal end.
 */
export function openEventStream(ctx, headers = {}) {
  const { res, fault } = ctx;
  res.writeHead(200, {
    "content-type": "text/event-stream; charset=utf-8",
    "cache-control": "no-store",
    "x-accel-buffering": "no",
    ...headers,
  });
  res.flushHeaders();
  let events = 0;
  let bytes = 0;
  let closed = false;
  let cutting = false;
  const closeHandlers = [];
  const markClosed = () => {
    if (closed) return;
    closed = true;
    for (const handler of closeHandlers) handler();
  };
  res.on("close", markClosed);

  const cut = () => {
    markClosed();
    res.destroy();
  };
  const write = (text) => {
    if (closed || cutting) return;
    const chunk = Buffer.from(text);
    if (fault?.cutAfterBytes !== undefined && bytes + chunk.length > fault.cutAfterBytes) {
      res.write(chunk.subarray(0, fault.cutAfterBytes - bytes));
      bytes = fault.cutAfterBytes;
      // Give the partial chunk a moment to reach the client before the connection drops.
      cutting = true;
      setTimeout(cut, 20);
      return;
    }
    bytes += chunk.length;
    res.write(chunk);
  };
  return {
    get closed() {
      return closed || cutting;
    },
    /** Sends one event whose data is the JSON of `value`. */
    send(value) {
      if (closed || cutting) return;
      if (fault?.cutAfterEvents !== undefined && events >= fault.cutAfterEvents) {
        cut();
        return;
      }
      events += 1;
      write(`data: ${JSON.stringify(value)}\n\n`);
    },
    /** Sends raw event-stream text, for framing tests. */
    raw(text) {
      write(text);
    },
    end() {
      if (closed || cutting) return;
      markClosed();
      res.end();
    },
    onClose(handler) {
      closeHandlers.push(handler);
    },
  };
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
