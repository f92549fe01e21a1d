// The fixture sites as a browser reaches them: through the CONNECT proxy, TLS checked against the certificate
// made at start, for the fixture hosts only.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { request as httpRequest } from "node:http";
import { request as httpsRequest } from "node:https";
import { connect as tlsConnect } from "node:tls";
import { fetchThroughProxy, startFixtureSites } from "./fixtureSites.mjs";

let sites;

before(async () => {
  sites = await startFixtureSites();
});

after(async () => {
  await sites?.close();
});

test("every page is served on its host with the certificate the test build is told to trust", async () => {
  const cases = [
    ["https://loja.example/", 200, "<title>Loja Exemplo</title>"],
    ["https://loja.example/produto/caneca", 200, "Caneca azul"],
    ["https://loja.example/contacto", 200, 'name="email"'],
    ["https://loja.example/checkout", 200, 'autocomplete="cc-number"'],
    ["https://loja.example/mapa", 200, '<iframe src="https://outro.example/quadro"'],
    ["https://loja.example/promocoes", 200, "/promocoes/cartaz.png"],
    ["https://loja.example/loja.js", 200, "/api/carrinho"],
    ["https://loja.example/perguntas", 200, 'prompt("Código de desconto?", "PROMO10")'],
    ["https://outro.example/", 200, "Parceiro Exemplo"],
    ["https://outro.example/quadro", 200, "Ampliar mapa"],
    ["https://outro.example/checkout", 404, "Página não encontrada"],
  ];
  for (const [url, status, part] of cases) {
    const answer = await fetchThroughProxy(sites, url);
    assert.equal(answer.status, status, url);
    assert.ok(answer.body.includes(part), `${url} has ${part}`);
  }
  assert.deepEqual(sites.env.VADIVARI_TEST_TASK_HOSTS, "loja.example outro.example");
  assert.match(sites.env.VADIVARI_TEST_TASK_PROXY, /^http:\/\/127\.0\.0\.1:\d+$/);
});

test("the cart counts each click, the forms confirm with the name escaped, the catalogue is a download", async () => {
  const before = sites.cart;
  const first = await fetchThroughProxy(sites, "https://loja.example/api/carrinho", { method: "POST" });
  const second = await fetchThroughProxy(sites, "https://loja.example/api/carrinho", { method: "POST" });
  assert.deepEqual(
    [JSON.parse(first.body), JSON.parse(second.body)],
    [{ artigos: before + 1 }, { artigos: before + 2 }],
  );

  const sent = await fetchThroughProxy(sites, "https://loja.example/contacto", {
    method: "POST",
    body: "nome=Ana+%3Cb%3E&email=ana%40correio.example&mensagem=Ol%C3%A1",
  });
  assert.match(sent.body, /Mensagem recebida/);
  assert.match(sent.body, /Obrigado, Ana &#60;b&#62;!/);
  const ordered = await fetchThroughProxy(sites, "https://loja.example/encomenda", {
    method: "POST",
    body: "nome=Rui&email=rui%40correio.example&cartao=4111111111111111",
  });
  assert.match(ordered.body, /Encomenda confirmada/);
  assert.ok(
    sites.requests.some((r) => r.path === "/encomenda" && r.body.includes("cartao=4111111111111111")),
    "the log keeps what was posted",
  );

  const download = await fetchThroughProxy(sites, "https://loja.example/ficheiros/catalogo.pdf");
  assert.equal(download.headers["content-disposition"], 'attachment; filename="catalogo.pdf"');
  assert.ok(download.body.startsWith("%PDF-"));
});

// The proxy's answer to CONNECT `target`.
function connectStatus(target) {
  return new Promise((resolve, reject) => {
    const req = httpRequest(sites.proxyUrl, { method: "CONNECT", path: target });
    req.on("connect", (res, socket) => {
      socket.destroy();
      resolve(res.statusCode);
    });
    req.on("error", reject);
    req.end();
  });
}

test("the proxy tunnels only the fixture hosts on 443 and serves no plain http", async () => {
  for (const target of ["chat.kelvadore.ai:443", "loja.example:8443", "127.0.0.1:443", "loja.example.:443"]) {
    assert.equal(await connectStatus(target), 403, target);
    assert.ok(sites.refusedConnects.includes(target), `${target} is logged as refused`);
  }
  assert.equal(await connectStatus("outro.example:443"), 200);
  const plain = await fetch(`${sites.proxyUrl}/`);
  assert.equal(plain.status, 403);
});

test("a certificate other than the fixture's fails, so nothing but the trust the build is given lets a page load", async () => {
  const failure = await new Promise((resolve) => {
    const req = httpRequest(sites.proxyUrl, { method: "CONNECT", path: "loja.example:443" });
    req.on("connect", (_res, socket) => {
      const tls = tlsConnect({ socket, servername: "loja.example" });
      tls.on("secureConnect", () => resolve(null));
      tls.on("error", (err) => resolve(err));
    });
    req.end();
  });
  assert.ok(failure, "the system's trust store does not know the fixture certificate");
  assert.match(failure.code, /SELF_SIGNED|UNABLE_TO_VERIFY|DEPTH_ZERO/);
});

test("the promotions image never finishes: headers come, the body never ends before the sites close", async () => {
  const sites2 = await startFixtureSites();
  const outcome = await new Promise((resolve, reject) => {
    const req = httpRequest(sites2.proxyUrl, { method: "CONNECT", path: "loja.example:443" });
    req.on("connect", (_res, socket) => {
      const tls = tlsConnect({ socket, servername: "loja.example", ca: sites2.certificatePem });
      const get = httpsRequest(
        "https://loja.example/promocoes/cartaz.png",
        { createConnection: () => tls, headers: { host: "loja.example" } },
        (res) => {
          let ended = false;
          res.on("end", () => {
            ended = true;
          });
          res.on("close", () => resolve({ status: res.statusCode, ended }));
          res.resume();
          void sites2.close();
        },
      );
      get.on("error", () => resolve({ status: null, ended: false }));
      get.end();
    });
    req.on("error", reject);
    req.end();
  });
  assert.deepEqual(outcome, { status: 200, ended: false });
});
