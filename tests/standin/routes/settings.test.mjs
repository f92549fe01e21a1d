// The stand-in's settings endpoints: the partial save, the reads of the dialog, forgetting memories, the
// delete-all confirmation, the control route, and a fault switch over one of them.

import assert from "node:assert/strict";
import { after, before, beforeEach, describe, it } from "node:test";
import { STANDIN_TOKEN, startStandin } from "../server.mjs";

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

describe("settings", () => {
  it("keeps what a partial save leaves out, and logs the PATCH body", async () => {
    const before = (await (await call("/api/settings")).json()).settings;
    const answer = await send("PATCH", "/api/settings", { customInstructions: "Responde em português." });
    assert.equal(answer.status, 200);
    assert.deepEqual((await answer.json()).settings, { ...before, customInstructions: "Responde em português." });
    const logged = standin.log.find((entry) => entry.method === "PATCH" && entry.path === "/api/settings");
    assert.deepEqual(JSON.parse(logged.body), { customInstructions: "Responde em português." });
  });

  for (const [name, body] of [
    ["a style it does not know", { responseStyle: "loud" }],
    ["a text too long", { aboutUser: "x".repeat(2001) }],
    ["a text that is not text", { customInstructions: 4 }],
    ["a memory switch that is not a boolean", { memoryEnabled: "sim" }],
    ["a list", []],
  ]) {
    it(`refuses ${name} and changes nothing`, async () => {
      const before = await (await call("/api/settings")).json();
      assert.equal((await send("PATCH", "/api/settings", body)).status, 400);
      assert.deepEqual(await (await call("/api/settings")).json(), before);
    });
  }

  it("needs the token", async () => {
    assert.equal((await fetch(`${standin.url}/api/settings`)).status, 401);
  });
});

describe("the dialog's reads", () => {
  it("answers usage, providers, memories and the security counts", async () => {
    const usage = await (await call("/api/usage?period=month")).json();
    assert.deepEqual(Object.keys(usage.summary).sort(), ["costUsd", "inputTokens", "outputTokens"]);
    assert.ok(Array.isArray((await (await call("/api/account/connections")).json()).providers));
    assert.ok((await (await call("/api/memories")).json()).memories.length > 0);
    assert.equal(typeof (await (await call("/api/seguranca")).json()).ativo, "boolean");
    const sessions = await (await call("/api/seguranca/sessoes")).json();
    for (const key of ["sessoes", "aparelhos", "chaves", "apps"]) assert.ok(Array.isArray(sessions[key]), key);
  });

  it("fails a read through a fault switch, then answers again", async () => {
    standin.faults.add({ method: "GET", path: "/api/seguranca", status: 500, times: 1 });
    assert.equal((await call("/api/seguranca")).status, 500);
    assert.equal((await call("/api/seguranca")).status, 200);
  });

  it("varies the user's record through the control route", async () => {
    const set = await fetch(`${standin.url}/__standin/account`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ hasPassword: false, emailVerified: false, providers: [] }),
    });
    assert.equal(set.status, 204);
    const me = await (await call("/api/me")).json();
    assert.equal(me.hasPassword, false);
    assert.equal(me.emailVerified, false);
    assert.deepEqual((await (await call("/api/account/connections")).json()).providers, []);
  });
});

describe("memories", () => {
  it("forgets one by its encoded id, and all at once", async () => {
    await fetch(`${standin.url}/__standin/account`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({
        memories: [
          { id: "a/b", text: "um" },
          { id: "c", text: "dois" },
        ],
      }),
    });
    assert.equal((await call(`/api/memories/${encodeURIComponent("a/b")}`, { method: "DELETE" })).status, 204);
    assert.deepEqual((await (await call("/api/memories")).json()).memories, [{ id: "c", text: "dois" }]);
    assert.equal((await call("/api/memories/a%2Fb", { method: "DELETE" })).status, 404);
    assert.equal((await call("/api/memories", { method: "DELETE" })).status, 204);
    assert.deepEqual((await (await call("/api/memories")).json()).memories, []);
  });
});

describe("deleting every conversation", () => {
  it("wants the confirmation word, then counts what went", async () => {
    const before = (await (await call("/api/conversations")).json()).conversations.length;
    assert.ok(before > 0);
    assert.equal((await send("DELETE", "/api/conversations", { confirm: "apagar" })).status, 400);
    assert.equal((await (await call("/api/conversations")).json()).conversations.length, before);
    const answer = await send("DELETE", "/api/conversations", { confirm: "APAGAR" });
    assert.deepEqual(await answer.json(), { deleted: before });
    assert.deepEqual((await (await call("/api/conversations")).json()).conversations, []);
  });
});
