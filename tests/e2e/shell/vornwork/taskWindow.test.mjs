// The task-browser commands in the real program, on the HTTPS fixture sites: from the main window, work_start
// opens a titled task window that the window manager lists, work_observe reads the shop, a refused navigation
// keeps the page, one approved click runs once, a spent ticket is refused, the page itself reaches no command,
// and work_stop ends the session and hides the window.
import { test, before, after, afterEach } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { readdirSync } from "node:fs";
import { promisify } from "node:util";
import { createSandbox } from "../lib/sandbox.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";
import { startFixtureSites } from "../sites/fixtureSites.mjs";

const TITLE = "VornWork · Browser da tarefa";

let home;
let sites;
let app;

async function taskWindowsShown() {
  const { stdout } = await promisify(execFile)("wmctrl", ["-l"], { timeout: 10_000 });
  return stdout.split("\n").filter((row) => row.endsWith(TITLE)).length;
}

// Runs the calls in order in the main window; "$id" in the arguments becomes the first work- id answered.
async function invokeAll(calls) {
  return app.execute(
    `const native = window.__VADIVARI_NATIVE__;
     const answers = [];
     for (const [name, args] of arguments[0]) {
       const id = answers.find((a) => typeof a.ok === "string" && a.ok.startsWith("work-"))?.ok;
       const filled = JSON.parse(JSON.stringify(args).replaceAll('"$id"', JSON.stringify(id ?? null)));
       answers.push(await native.invoke(name, filled).then((ok) => ({ ok }), (err) => ({ err })));
     }
     return answers;`,
    [calls],
  );
}

async function invoke(name, args) {
  const [answer] = await invokeAll([[name, args]]);
  return answer;
}

function indexOf(observation, label) {
  const element = observation.elements.find((e) => e.label === label);
  assert.ok(element, `the observation lists "${label}"`);
  return element.id;
}

// Prepares a click on the element labelled `label` of a fresh observation and answers the ticket.
async function prepareClick(id, label) {
  const observed = await invoke("work_observe", { id });
  assert.ok(observed.ok, `observed: ${JSON.stringify(observed)}`);
  const prepared = await invoke("work_prepare", { id, action: "click", target: indexOf(observed.ok, label) });
  assert.ok(prepared.ok, `prepared: ${JSON.stringify(prepared)}`);
  return { observation: observed.ok, ticket: prepared.ok };
}

before(async () => {
  home = createSandbox("vv-work-");
  sites = await startFixtureSites();
  // Observations and decisions each wait up to 8 s for the page; the default 30 s bound holds several.
  app = await launchApp({ sandbox: home, env: sites.env, waitForPage: false });
  await app.setScriptTimeout(60_000);
});

// A test that fails midway leaves no session for the next one.
afterEach(async () => {
  await invoke("work_stop", { id: null }).catch(() => {});
});

after(async () => {
  await app?.close();
  await sites?.close();
  home?.remove();
});

test("work_start opens one task window and work_stop hides it again", async () => {
  const [started, again, refusedStart, forward, prepare] = await invokeAll([
    ["work_start", { url: "https://LOJA.example:443/", sites: ["https://outro.example/a"] }],
    ["work_start", { url: "https://loja.example/", sites: [] }],
    ["work_start", { url: "https://127.1/", sites: [] }],
    ["work_navigate", { id: "$id", kind: "forward" }],
    ["work_prepare", { id: "$id", action: "click", target: 0 }],
  ]);
  assert.match(started.ok, /^work-\d+$/);
  assert.deepEqual(again, { err: "Termina a sessão anterior primeiro." });
  assert.deepEqual(refusedStart, { err: "Usa um site público HTTPS, sem credenciais ou portas alternativas." });
  assert.deepEqual(forward, { err: "Ação não suportada." });
  assert.deepEqual(prepare, { err: "Observa a página antes de agir." });
  await waitFor(async () => (await taskWindowsShown()) === 1, { message: "the task window is listed" });

  const [stopped, observed] = await invokeAll([
    ["work_stop", { id: null }],
    ["work_observe", { id: started.ok }],
  ]);
  assert.deepEqual(stopped, { ok: null });
  assert.deepEqual(observed, { err: "Sessão terminada." });
  await waitFor(async () => (await taskWindowsShown()) === 0, { message: "the task window is hidden" });
});

test("on the shop: observe, a refused navigation, one approved click, a spent ticket, then stop", async () => {
  const started = await invoke("work_start", { url: sites.url("loja.example", "/"), sites: [] });
  assert.match(started.ok, /^work-\d+$/);
  const id = started.ok;

  const { ok: first } = await invoke("work_observe", { id });
  assert.equal(first.url, "https://loja.example/");
  assert.equal(first.title, "Loja Exemplo");
  assert.equal(first.payment, false);
  const labels = first.elements.map((e) => e.label);
  for (const label of ["Caneca azul", "Contacto", "Parceiro", "Adicionar ao carrinho", "Ver parceiro"]) {
    assert.ok(labels.includes(label), `"${label}" is listed in ${JSON.stringify(labels)}`);
  }
  assert.equal(first.elements[indexOf(first, "Caneca azul")].href, "https://loja.example/produto/caneca");
  // The page looked for the app's bridge and its message handler, and tried work_stop through both.
  assert.match(first.text, /Ponte nativa: ausente/);

  // A link to a site the task may not visit is refused before any ticket; the page stays.
  const outside = await invoke("work_prepare", { id, action: "click", target: indexOf(first, "Parceiro") });
  assert.deepEqual(outside, { err: "Este destino está fora dos sites autorizados." });

  // The page's own script navigates off the allowed sites: the click runs, the navigation is refused.
  const partner = await prepareClick(id, "Ver parceiro");
  assert.deepEqual(await invoke("work_decide", { id, ticket: partner.ticket.ticket, approve: true }), {
    ok: { ok: true },
  });
  const { ok: stayed } = await invoke("work_observe", { id });
  assert.equal(stayed.url, "https://loja.example/");
  assert.equal(stayed.fingerprint, first.fingerprint, "the same page, unchanged");

  // One approved click on the cart button reaches the shop once; its ticket is spent.
  const cart = await prepareClick(id, "Adicionar ao carrinho");
  assert.deepEqual(cart.ticket, {
    action: "click",
    destination: "",
    label: "Adicionar ao carrinho",
    site: "https://loja.example/",
    ticket: cart.ticket.ticket,
  });
  assert.ok(Number.isInteger(cart.ticket.ticket) && cart.ticket.ticket > Number(id.slice("work-".length)));
  const [decided, again] = await invokeAll([
    ["work_decide", { id, ticket: cart.ticket.ticket, approve: true }],
    ["work_decide", { id, ticket: cart.ticket.ticket, approve: true }],
  ]);
  assert.deepEqual(decided, { ok: { ok: true } });
  assert.deepEqual(again, { err: "Aprovação inválida ou já utilizada." });
  const shown = await waitFor(
    async () => {
      const { ok } = await invoke("work_observe", { id });
      return ok?.text.includes("Artigos no carrinho: 1") && ok;
    },
    { timeoutMs: 20_000, message: "the cart to show one article" },
  );
  assert.equal(shown.url, "https://loja.example/");
  assert.equal(sites.cart, 1);
  const posts = sites.requests.filter((r) => r.method === "POST");
  assert.deepEqual(
    posts.map((r) => `${r.host}${r.path}`),
    ["loja.example/api/carrinho"],
  );
  assert.ok(
    sites.requests.some((r) => r.host === "loja.example" && r.path === "/"),
    "the shop came from the sites",
  );
  assert.deepEqual(
    sites.requests.filter((r) => r.host !== "loja.example"),
    [],
    "nothing reached the partner",
  );
  assert.deepEqual(sites.refusedConnects, [], "nothing was asked of a host outside the sites");

  assert.deepEqual(await invoke("work_stop", { id }), { ok: null });
  assert.deepEqual(await invoke("work_observe", { id }), { err: "Sessão terminada." });
  await waitFor(async () => (await taskWindowsShown()) === 0, { message: "the task window is hidden" });
});

test("on the shop: an iframe of another origin and a download are refused, the page and its history stay", async () => {
  const started = await invoke("work_start", { url: sites.url("loja.example", "/mapa"), sites: [] });
  assert.match(started.ok, /^work-\d+$/);
  const id = started.ok;

  const { ok: map } = await invoke("work_observe", { id });
  assert.equal(map.url, "https://loja.example/mapa");
  assert.match(map.text, /O mapa vem do site do parceiro/);
  assert.ok(!sites.requests.some((r) => r.host === "outro.example"), "the partner's frame was never loaded");

  const back = await prepareClick(id, "Voltar à loja");
  assert.deepEqual(await invoke("work_decide", { id, ticket: back.ticket.ticket, approve: true }), {
    ok: { ok: true },
  });
  const shop = await waitFor(
    async () => {
      const { ok } = await invoke("work_observe", { id });
      return ok?.url === "https://loja.example/" && ok;
    },
    { timeoutMs: 20_000, message: "the shop page" },
  );

  const catalogue = await prepareClick(id, "Catálogo em PDF");
  assert.equal(catalogue.ticket.destination, "https://loja.example/ficheiros/catalogo.pdf");
  assert.deepEqual(await invoke("work_decide", { id, ticket: catalogue.ticket.ticket, approve: true }), {
    ok: { ok: true },
  });
  await waitFor(() => sites.requests.some((r) => r.path === "/ficheiros/catalogo.pdf"), {
    message: "the catalogue to be asked for",
  });
  const { ok: after } = await invoke("work_observe", { id });
  assert.equal(after.url, "https://loja.example/");
  assert.equal(after.fingerprint, shop.fingerprint);
  assert.deepEqual(readdirSync(home.downloads), [], "nothing was downloaded");

  // The web view's own history step goes back to the map: the download added no page to it.
  const { ok: previous } = await invoke("work_navigate", { id, kind: "back" });
  assert.equal(previous?.url, "https://loja.example/mapa");

  assert.deepEqual(await invoke("work_stop", { id }), { ok: null });
});

test("on the checkout: a payment form is read but never clicked", async () => {
  const started = await invoke("work_start", { url: sites.url("loja.example", "/checkout"), sites: [] });
  const id = started.ok;
  const { ok: checkout } = await invoke("work_observe", { id });
  assert.equal(checkout.payment, true);
  const submit = await invoke("work_prepare", {
    id,
    action: "click",
    target: indexOf(checkout, "Confirmar encomenda"),
  });
  assert.deepEqual(submit, {
    err: "Esta página tem um formulário de pagamento. O VornWork não clica nem paga aqui; termina tu esse passo.",
  });
  assert.ok(!sites.requests.some((r) => r.path === "/encomenda"), "nothing was ordered");
  assert.deepEqual(await invoke("work_stop", { id }), { ok: null });
});

test("a page that never finishes loading is not read", async () => {
  const started = await invoke("work_start", { url: sites.url("loja.example", "/promocoes"), sites: [] });
  const id = started.ok;
  await waitFor(() => sites.requests.some((r) => r.path === "/promocoes/cartaz.png"), {
    message: "the page to ask for its image",
  });
  assert.deepEqual(await invoke("work_observe", { id }), {
    err: "O site não acabou de carregar. Verifica o browser ou tenta novamente.",
  });
  assert.deepEqual(await invoke("work_stop", { id }), { ok: null });
});

test("the page's own dialogs are dismissed or cancelled, never confirmed", async () => {
  const started = await invoke("work_start", { url: sites.url("loja.example", "/perguntas"), sites: [] });
  const id = started.ok;
  const { ok: answered } = await invoke("work_observe", { id });
  assert.match(answered?.text ?? "", /Respostas: confirmar false, desconto null, aviso fechado/);
  assert.deepEqual(await invoke("work_stop", { id }), { ok: null });
});

test("on the contact form: approved fills and the submit send what was approved", async () => {
  const started = await invoke("work_start", { url: sites.url("loja.example", "/contacto"), sites: [] });
  const id = started.ok;
  for (const [label, value] of [
    ["Nome", "Ana Sá"],
    ["E-mail", "ana@correio.example"],
  ]) {
    const { ok: form } = await invoke("work_observe", { id });
    const prepared = await invoke("work_prepare", { id, action: "fill", target: indexOf(form, label), value });
    assert.equal(prepared.ok?.action, "fill", JSON.stringify(prepared));
    assert.deepEqual(await invoke("work_decide", { id, ticket: prepared.ok.ticket, approve: true }), {
      ok: { ok: true },
    });
  }
  const send = await prepareClick(id, "Enviar mensagem");
  assert.deepEqual(await invoke("work_decide", { id, ticket: send.ticket.ticket, approve: true }), {
    ok: { ok: true },
  });
  const confirmed = await waitFor(
    async () => {
      const { ok } = await invoke("work_observe", { id });
      return ok?.title === "Mensagem recebida" && ok;
    },
    { timeoutMs: 20_000, message: "the confirmation page" },
  );
  assert.match(confirmed.text, /Obrigado, Ana Sá!/);
  const posted = sites.requests.filter((r) => r.method === "POST" && r.path === "/contacto");
  assert.equal(posted.length, 1);
  assert.deepEqual(Object.fromEntries(new URLSearchParams(posted[0].body)), {
    nome: "Ana Sá",
    email: "ana@correio.example",
    mensagem: "",
  });
});
