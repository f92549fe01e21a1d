// A small static server for a built page: files under `root` (anything else gets index.html, as the app's own
// asset protocol answers), plus extra files at fixed paths. Bound to 127.0.0.1.

import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, resolve, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".ico": "image/x-icon",
  ".woff2": "font/woff2",
  ".map": "application/json",
};

async function fileOrNull(path) {
  try {
    return await readFile(path);
  } catch {
    return null;
  }
}

export async function serveStatic(root, extra = {}) {
  const base = resolve(root);
  const server = createServer(async (req, res) => {
    const pathname = decodeURIComponent(new URL(req.url ?? "/", "http://127.0.0.1").pathname);
    let path = extra[pathname];
    if (!path) {
      const candidate = resolve(base, `.${pathname}`);
      path = candidate.startsWith(base + sep) ? candidate : null;
    }
    let bytes = path ? await fileOrNull(path) : null;
    if (!bytes) {
      path = resolve(base, "index.html");
      bytes = await fileOrNull(path);
    }
    if (!bytes) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {
      "content-type": types[extname(path)] ?? "application/octet-stream",
      "cache-control": "no-store",
    });
    res.end(bytes);
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    close: () =>
      new Promise((done) => {
        server.close(() => done());
        server.closeAllConnections();
      }),
  };
}
