// HTTPS fixture sites for the task browser, on public-looking names the address policy admits.
//
//   const sites = await startFixtureSites();
//   const app = await launchApp({ sandbox, env: sites.env });   // the test build's task windows reach them
//   ... work_start { url: sites.url("loja.example", "/"), sites: [] } ...
//   sites.requests            // every request the sites answered: { host, method, path, body }
//   sites.refusedConnects     // every CONNECT the proxy refused: "host:port"
//   await sites.close();
//
// How: a certificate for the fixture hosts is made at start with openssl (nothing is committed); one HTTPS
// server on a loopback port serves every host by its Host header; a CONNECT proxy on another loopback port
// tunnels <fixture host>:443 to it and refuses everything else. `env` names the proxy, the certificate and the
// hosts; only the test build reads it, and only for its task windows' web context.
//
// Hosts and pages (the files beside this module):
//   https://loja.example/                   the shop: product links, "Adicionar ao carrinho" (POSTs
//                                           /api/carrinho, the answer shows "Artigos no carrinho: N"), "Ver
//                                           parceiro" (script navigation to https://outro.example/), links to
//                                           every page below; "Ponte nativa: ausente" when the page reaches
//                                           nothing of the program
//   https://loja.example/produto/caneca     product pages with the same cart button
//   https://loja.example/produto/camisola
//   https://loja.example/contacto           form: name, e-mail, message; the POST shows "Mensagem recebida"
//   https://loja.example/checkout           form: name, e-mail, card number (a payment form); the POST to
//                                           /encomenda shows "Encomenda confirmada"
//   https://loja.example/mapa               an iframe of https://outro.example/quadro (another origin)
//   https://loja.example/promocoes          never finishes loading (its image is never answered)
//   https://loja.example/ficheiros/catalogo.pdf   a download (Content-Disposition: attachment)
//   https://loja.example/perguntas          asks confirm, prompt (default "PROMO10") and alert on load and shows
//                                           the answers: "Respostas: confirmar false, desconto null, aviso fechado"
//                                           when every dialog is dismissed
//   https://outro.example/                  the partner, linking back to the shop
//   https://outro.example/quadro            the framed map

import { execFile } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer as createHttpServer, request as httpRequest } from "node:http";
import { createServer as createHttpsServer, request as httpsRequest } from "node:https";
import { connect as netConnect } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { connect as tlsConnect } from "node:tls";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

export const fixtureHosts = ["loja.example", "outro.example"];

const siteDir = fileURLToPath(new URL(".", import.meta.url));
const bodyLimit = 64 * 1024;

// path -> file, per host
const pages = {
  "loja.example": {
    "/": "index.html",
    "/loja.js": "loja.js",
    "/produto/caneca": "produto-caneca.html",
    "/produto/camisola": "produto-camisola.html",
    "/contacto": "contacto.html",
    "/checkout": "checkout.html",
    "/mapa": "mapa.html",
    "/promocoes": "promocoes.html",
    "/perguntas": "perguntas.html",
  },
  "outro.example": {
    "/": "index.html",
    "/quadro": "quadro.html",
  },
};

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8" };

function escapeHtml(text) {
  return text.replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
}

function confirmation(title, line) {
  return `<!doctype html><html lang="pt-PT"><head><meta charset="utf-8"><title>${title}</title></head>
<body><h1>${title}</h1><p id="confirmacao">${line}</p><a href="/">Voltar à loja</a></body></html>`;
}

// A small but well-formed PDF, so the download is what it says it is.
const catalogue = Buffer.from(
  "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\n" +
    "trailer<</Root 1 0 R>>\n%%EOF\n",
);

async function makeCertificate(dir) {
  const key = join(dir, "key.pem");
  const cert = join(dir, "cert.pem");
  const names = fixtureHosts.map((host) => `DNS:${host}`).join(",");
  await promisify(execFile)(
    "openssl",
    [
      ...["req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2"],
      ...["-subj", `/CN=${fixtureHosts[0]}`, "-addext", `subjectAltName=${names}`],
      ...["-keyout", key, "-out", cert],
    ],
    { timeout: 30_000 },
  );
  return { keyFile: key, certFile: cert, key: readFileSync(key), cert: readFileSync(cert) };
}

function listen(server) {
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => resolve(server.address().port));
  });
}

function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on("data", (chunk) => {
      size += chunk.length;
      if (size <= bodyLimit) chunks.push(chunk);
    });
    req.on("end", () => resolve(Buffer.concat(chunks).toString("utf8")));
    req.on("error", reject);
  });
}

/** Starts the sites; `close()` the answer. */
export async function startFixtureSites() {
  const dir = mkdtempSync(join(tmpdir(), "vv-sites-"));
  const sockets = new Set();
  const track = (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  };
  let cart = 0;
  const requests = [];
  const refusedConnects = [];

  async function answer(req, res) {
    const host = (req.headers.host ?? "").replace(/:443$/, "");
    const path = new URL(req.url, "https://fixture.invalid").pathname;
    const body = req.method === "POST" ? await readBody(req) : "";
    requests.push({ host, method: req.method, path, body });
    const send = (status, type, content, headers = {}) => {
      res.writeHead(status, { "content-type": type, "cache-control": "no-store", ...headers });
      res.end(content);
    };
    const html = (content) => send(200, types[".html"], content);

    if (host === "loja.example") {
      if (path === "/api/carrinho" && req.method === "POST") {
        cart += 1;
        return send(200, "application/json", JSON.stringify({ artigos: cart }));
      }
      if (path === "/contacto" && req.method === "POST") {
        const nome = new URLSearchParams(body).get("nome") ?? "";
        return html(confirmation("Mensagem recebida", `Obrigado, ${escapeHtml(nome)}! Respondemos em breve.`));
      }
      if (path === "/encomenda" && req.method === "POST") {
        const nome = new URLSearchParams(body).get("nome") ?? "";
        return html(confirmation("Encomenda confirmada", `Obrigado, ${escapeHtml(nome)}! A encomenda segue amanhã.`));
      }
      if (path === "/promocoes/cartaz.png") {
        // Headers and nothing more, until the sites close.
        res.writeHead(200, { "content-type": "image/png", "content-length": "4096" });
        res.flushHeaders();
        return undefined;
      }
      if (path === "/ficheiros/catalogo.pdf") {
        return send(200, "application/pdf", catalogue, {
          "content-disposition": 'attachment; filename="catalogo.pdf"',
        });
      }
    }
    const file = req.method === "GET" ? pages[host]?.[path] : undefined;
    if (!file) {
      return send(404, types[".html"], confirmation("Página não encontrada", "Este endereço não existe."));
    }
    const ext = file.slice(file.lastIndexOf("."));
    return send(200, types[ext], readFileSync(join(siteDir, host, file)));
  }

  let certificate;
  let https;
  let proxy;
  try {
    certificate = await makeCertificate(dir);
    https = createHttpsServer({ key: certificate.key, cert: certificate.cert }, (req, res) => {
      answer(req, res).catch(() => res.destroy());
    });
    https.on("connection", track);
    const httpsPort = await listen(https);

    proxy = createHttpServer((req, res) => {
      // Plain http through the proxy: the task browser never asks it, and it gets nothing.
      refusedConnects.push(req.url);
      res.writeHead(403).end();
    });
    proxy.on("connection", track);
    proxy.on("connect", (req, client, head) => {
      const [host, port] = req.url.split(":");
      if (!fixtureHosts.includes(host) || port !== "443") {
        refusedConnects.push(req.url);
        client.end("HTTP/1.1 403 Forbidden\r\n\r\n");
        return;
      }
      const upstream = netConnect(httpsPort, "127.0.0.1", () => {
        client.write("HTTP/1.1 200 Connection Established\r\n\r\n");
        if (head.length > 0) upstream.write(head);
        upstream.pipe(client);
        client.pipe(upstream);
      });
      track(upstream);
      upstream.on("error", () => client.destroy());
      client.on("error", () => upstream.destroy());
    });
    const proxyPort = await listen(proxy);

    const proxyUrl = `http://127.0.0.1:${proxyPort}`;
    return {
      hosts: fixtureHosts,
      proxyUrl,
      certificatePem: certificate.cert.toString(),
      /** What the test build's task windows read to reach the sites (and only them). */
      env: {
        VADIVARI_TEST_TASK_PROXY: proxyUrl,
        VADIVARI_TEST_TASK_CERTIFICATE: certificate.certFile,
        VADIVARI_TEST_TASK_HOSTS: fixtureHosts.join(" "),
      },
      url: (host, path = "/") => `https://${host}${path}`,
      requests,
      refusedConnects,
      get cart() {
        return cart;
      },
      async close() {
        for (const socket of sockets) socket.destroy();
        await Promise.all([https, proxy].map((server) => new Promise((resolve) => server.close(() => resolve()))));
        rmSync(dir, { recursive: true, force: true });
      },
    };
  } catch (err) {
    for (const socket of sockets) socket.destroy();
    https?.close();
    proxy?.close();
    rmSync(dir, { recursive: true, force: true });
    throw err;
  }
}

/**
 * One request through the sites' proxy as a browser would make it (CONNECT, then TLS checked against the
 * fixture certificate): answers { status, headers, body }. For the harness's own tests.
 */
export function fetchThroughProxy(sites, url, { method = "GET", body, timeoutMs = 10_000 } = {}) {
  const target = new URL(url);
  return new Promise((resolve, reject) => {
    const connect = httpRequest(sites.proxyUrl, { method: "CONNECT", path: `${target.hostname}:443` });
    connect.setTimeout(timeoutMs, () => connect.destroy(new Error("proxy timed out")));
    connect.on("error", reject);
    connect.on("connect", (res, socket) => {
      if (res.statusCode !== 200) {
        socket.destroy();
        resolve({ status: res.statusCode, headers: res.headers, body: "", tunnel: false });
        return;
      }
      const tls = tlsConnect({ socket, servername: target.hostname, ca: sites.certificatePem });
      const req = httpsRequest(
        url,
        {
          method,
          createConnection: () => tls,
          headers: {
            host: target.host,
            ...(body ? { "content-type": "application/x-www-form-urlencoded" } : {}),
          },
        },
        (answer) => {
          const chunks = [];
          answer.on("data", (chunk) => chunks.push(chunk));
          answer.on("end", () =>
            resolve({ status: answer.statusCode, headers: answer.headers, body: Buffer.concat(chunks).toString() }),
          );
        },
      );
      req.setTimeout(timeoutMs, () => req.destroy(new Error("request timed out")));
      req.on("error", reject);
      req.end(body);
    });
    connect.end();
  });
}
