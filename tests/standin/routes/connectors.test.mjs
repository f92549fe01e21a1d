// The stand-in's connector gallery and account endpoints: connecting by each route of the catalogue, ids that need
// encoding, tests and removal, custom servers, the control routes and a fault switch; the password and the
// deletion of the account; the VornWork preferences' one-key changes.

import assert from "node:assert/strict";
import { after, before, beforeEach, describe, it } from "node:test";
import { STANDIN_TOKEN, startStandin } from "../server.mjs";
import { STANDIN_CONNECTOR_KEY } from "./connectors.mjs";
import { STANDIN_PASSWORD } from "./settings.mjs";

const auth = { authorization: `Bearer ${STANDIN_TOKEN}` };
let standin;

before(async () => {
  standin = await startStandin();
});
after(() => standin.close());
beforeEach(() => standin.reset());

function call(path, init = {}) {
  return fetch(standin.url + path, { ...init, headers: { ...auth, ...(init.headers ?? {}) } });
}

const send = (method, path, body) =>
  call(path, { method, headers: { "content-type": "application/json" }, body: JSON.stringify(body) });

const servers = async () => (await (await call("/api/mcp")).json()).servers;
const connect = async (body) => (await send("POST", "/api/mcp/ligar", body)).json();

describe("the catalogue and connecting", () => {
  it("lists a catalogue with every authentication kind and one switched-off server", async () => {
    const { itens } = await (await call("/api/mcp/catalogo")).json();
    assert.deepEqual([...new Set(itens.map((item) => item.autenticacao))].sort(), [
      "chave",
      "desconhecida",
      "nenhuma",
      "oauth",
    ]);
    assert.ok(itens.some((item) => item.curado));
    assert.deepEqual(
      (await servers()).map((server) => [server.id, server.enabled]),
      [["forja-antiga", false]],
    );
  });

  it("asks for a key, again for a wrong one, and connects with the right one", async () => {
    assert.deepEqual(await connect({ id: "notas" }), { estado: "precisa-de-chave", cabecalho: "X-Api-Key" });
    const wrong = await connect({ id: "notas", chave: "errada" });
    assert.equal(wrong.estado, "precisa-de-chave");
    assert.match(wrong.dica, /não foi aceite/);
    assert.deepEqual(await connect({ id: "notas", chave: STANDIN_CONNECTOR_KEY }), {
      estado: "ligado",
      ferramentas: 3,
    });
    assert.ok((await servers()).some((server) => server.id === "notas" && server.enabled));
  });

  it("leaves an authorisation pending until the web site finishes it", async () => {
    const answer = await connect({ id: "calendario" });
    assert.equal(answer.estado, "autorizar");
    assert.match(answer.authorizeUrl, /^https:\/\//);
    assert.ok(!(await servers()).some((server) => server.id === "calendario"));
    const done = await fetch(`${standin.url}/__standin/connectors/authorize`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ id: "calendario" }),
    });
    assert.equal(done.status, 200);
    assert.ok((await servers()).some((server) => server.id === "calendario"));
    assert.deepEqual(await connect({ id: "metricas" }), { estado: "autorizar-no-site" });
  });

  it("refuses an entry that is not in the catalogue", async () => {
    assert.equal((await send("POST", "/api/mcp/ligar", { id: "../auth" })).status, 404);
  });
});

describe("a connected server", () => {
  it("reaches an id with a slash only through its encoded segment", async () => {
    await connect({ id: "docs/equipa" });
    assert.equal((await send("PATCH", "/api/mcp/docs%2Fequipa", { enabled: false })).status, 204);
    assert.equal((await servers()).find((server) => server.id === "docs/equipa").enabled, false);
    assert.equal((await send("PATCH", "/api/mcp/docs/equipa", { enabled: true })).status, 404);
    const test = await (await call("/api/mcp/docs%2Fequipa/test", { method: "POST" })).json();
    assert.deepEqual([test.ok, test.toolCount, test.tools.length], [true, 3, 3]);
    assert.equal((await call("/api/mcp/docs%2Fequipa", { method: "DELETE" })).status, 204);
    assert.equal((await call("/api/mcp/docs%2Fequipa", { method: "DELETE" })).status, 404);
  });

  it("refuses a switch that is not a boolean", async () => {
    assert.equal((await send("PATCH", "/api/mcp/forja-antiga", { enabled: "sim" })).status, 400);
  });

  it("adds a custom server with a clean name and an https address only", async () => {
    const added = await send("POST", "/api/mcp", {
      name: "o-meu-servidor",
      url: "https://x.exemplo/mcp",
      authValue: "k",
    });
    assert.equal(added.status, 201);
    const { server } = await added.json();
    assert.equal(server.name, "o-meu-servidor");
    for (const body of [
      { name: "Com Espaços", url: "https://x.exemplo/mcp" },
      { name: "ok", url: "http://x.exemplo/mcp" },
      { name: "ok", url: "javascript:alert(1)" },
      { name: "o-meu-servidor", url: "https://y.exemplo/mcp" },
    ]) {
      const answer = await send("POST", "/api/mcp", body);
      assert.ok(answer.status >= 400, JSON.stringify(body));
      assert.equal(typeof (await answer.json()).error, "string");
    }
  });

  it("sets a large catalogue through the control route, and fails by a fault switch", async () => {
    await fetch(`${standin.url}/__standin/connectors`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ catalogue: 2000 }),
    });
    assert.equal((await (await call("/api/mcp/catalogo")).json()).itens.length, 2000);
    await fetch(`${standin.url}/__standin/faults`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ method: "GET", path: "/api/mcp", status: 401, times: 1 }),
    });
    assert.equal((await call("/api/mcp")).status, 401);
    assert.equal((await call("/api/mcp")).status, 200);
  });
});

describe("the account", () => {
  const good = "uma-password-bem-comprida";

  it("changes the password only with the current one and a length of 15 to 128", async () => {
    assert.equal(
      (await send("POST", "/api/account/password", { currentPassword: "x", newPassword: good })).status,
      403,
    );
    assert.equal(
      (await send("POST", "/api/account/password", { currentPassword: STANDIN_PASSWORD, newPassword: "curta" })).status,
      400,
    );
    assert.equal(
      (await send("POST", "/api/account/password", { currentPassword: STANDIN_PASSWORD, newPassword: good })).status,
      204,
    );
    assert.equal(
      (await send("POST", "/api/account/password", { currentPassword: good, newPassword: good })).status,
      204,
    );
  });

  it("deletes the account after the word and the password, and the session ends", async () => {
    assert.equal(
      (await send("DELETE", "/api/account", { confirm: "apagar", currentPassword: STANDIN_PASSWORD })).status,
      400,
    );
    assert.equal((await send("DELETE", "/api/account", { confirm: "APAGAR", currentPassword: "x" })).status, 403);
    assert.equal(
      (await send("DELETE", "/api/account", { confirm: "APAGAR", currentPassword: STANDIN_PASSWORD })).status,
      204,
    );
    assert.equal((await call("/api/me")).status, 401);
  });
});

describe("the VornWork preferences", () => {
  it("takes the plan choice as its two words", async () => {
    const answer = await (await send("PATCH", "/api/work/preferences", { planoAntes: "automatico" })).json();
    assert.equal(answer.planoAntes, "automatico");
    assert.equal((await send("PATCH", "/api/work/preferences", { planoAntes: true })).status, 400);
  });

  it("lists saved sessions with their expiry and cookie count", async () => {
    const { sessions } = await (await call("/api/work/saved-sessions")).json();
    assert.ok(sessions.length > 0);
    assert.equal(typeof sessions[0].expiresAt, "string");
    assert.equal(typeof sessions[0].cookieCount, "number");
  });
});
