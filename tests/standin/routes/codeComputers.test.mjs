// The stand-in's computer presence and its second device: announcements, open requests listed until answered (and
// repeated on request), lost replies, out-of-order listings, the network gone, and the device's session actions.

import assert from "node:assert/strict";
import { after, before, beforeEach, describe, it } from "node:test";
import { STANDIN_TOKEN, startStandin } from "../server.mjs";

const auth = { authorization: `Bearer ${STANDIN_TOKEN}`, "content-type": "application/json" };
const control = { "content-type": "application/json" };
let standin;

before(async () => {
  standin = await startStandin();
});
after(() => standin.close());
beforeEach(() => standin.reset());

const api = (method, path, body, headers = auth) =>
  fetch(`${standin.url}${path}`, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
const steer = (path, body) => api("POST", `/__standin${path}`, body, control);

async function json(answer, status = 200) {
  assert.equal(answer.status, status, await answer.clone().text());
  return answer.json();
}

const desktop = { name: "PC", platform: "linux", clientId: "cli-1", projects: [{ id: "/p", path: "/p", name: "p" }] };
const announce = async () => json(await api("POST", "/api/code/computers", desktop));
const replyTo = (computerId, body) => api("PATCH", `/api/code/computers/${encodeURIComponent(computerId)}`, body);
const listedIds = async () => (await announce()).requests.map((request) => request.id);

describe("computer presence", () => {
  it("keeps one id per client id and refuses bad announcements with a text", async () => {
    const first = await announce();
    assert.deepEqual(first.requests, []);
    assert.equal((await announce()).id, first.id);
    const cases = [
      { ...desktop, clientId: "" },
      { ...desktop, projects: [{ id: "/p" }] },
      { ...desktop, projects: Array.from({ length: 51 }, (_, i) => ({ id: `/${i}`, path: `/${i}`, name: "" })) },
    ];
    for (const body of cases) {
      const answer = await api("POST", "/api/code/computers", body);
      assert.equal(answer.status, 400);
      assert.equal(typeof (await answer.json()).error, "string");
    }
    assert.equal((await api("POST", "/api/code/computers", desktop, control)).status, 401);
  });

  it("lists an open request until it is answered, then as often as asked to repeat it", async () => {
    await announce();
    const open = await json(await steer("/code/computers/requests", { projectId: "/p", repeat: 1, resume: true }));
    const { requests, id } = await announce();
    assert.deepEqual(requests, [
      { id: open.requestId, projectId: "/p", clientSessionId: open.clientSessionId, resume: true },
    ]);
    assert.deepEqual(await listedIds(), [open.requestId]);
    await json(await replyTo(id, { requestId: open.requestId, sessionId: "cs_1" }));
    assert.deepEqual(await listedIds(), [open.requestId]);
    await json(await replyTo(id, { requestId: open.requestId, sessionId: "cs_1" }));
    assert.deepEqual(await listedIds(), []);
    const seen = await json(await fetch(`${standin.url}/__standin/code/computers`));
    assert.deepEqual(seen.computers[0].requests[0].replies, [{ sessionId: "cs_1" }, { sessionId: "cs_1" }]);
  });

  it("refuses lost replies and bad ones, and keeps the request listed", async () => {
    const { id } = await announce();
    const open = await json(await steer("/code/computers/requests", { projectId: "/p", lostReplies: 1 }));
    const cases = [
      [{ requestId: open.requestId, sessionId: "s", error: "e" }, 400],
      [{ requestId: open.requestId, error: "x".repeat(301) }, 400],
      [{ requestId: "outro", sessionId: "s" }, 404],
      [{ requestId: open.requestId, error: "Não deu." }, 503],
    ];
    for (const [body, status] of cases) assert.equal((await replyTo(id, body)).status, status, JSON.stringify(body));
    assert.equal((await replyTo("pc_nada", { requestId: open.requestId, sessionId: "s" })).status, 404);
    assert.deepEqual(await listedIds(), [open.requestId]);
    await json(await replyTo(id, { requestId: open.requestId, error: "Não deu." }));
    assert.deepEqual(await listedIds(), []);
  });

  it("lists waiting requests out of order and names computers with a scripted prefix", async () => {
    await json(await steer("/code/computers/script", { computerIdPrefix: "pc /?#", outOfOrder: true }));
    const { id } = await announce();
    assert.ok(id.startsWith("pc /?#"));
    const a = (await json(await steer("/code/computers/requests", { projectId: "/p" }))).requestId;
    const b = (await json(await steer("/code/computers/requests", { projectId: "/p" }))).requestId;
    assert.deepEqual(await listedIds(), [b, a]);
    assert.deepEqual(await listedIds(), [a, b]);
    await json(await replyTo(id, { requestId: a, sessionId: "s" }));
  });

  it("needs an announced computer and a project to open a session", async () => {
    assert.equal((await steer("/code/computers/requests", { projectId: "/p" })).status, 404);
    await announce();
    assert.equal((await steer("/code/computers/requests", {})).status, 400);
    assert.equal((await steer("/code/computers/requests", { projectId: "/p", repeat: -1 })).status, 400);
  });

  it("drops the connection of every mirror and presence request while the network is gone", async () => {
    await json(await steer("/code/network", { gone: true }));
    for (const [method, path] of [
      ["POST", "/api/code/computers"],
      ["POST", "/api/code/sessions"],
    ]) {
      await assert.rejects(api(method, path, desktop), TypeError);
    }
    assert.equal((await steer("/code/network", { gone: "sim" })).status, 400);
    await json(await steer("/code/network", { gone: false }));
    await announce();
  });
});

describe("the second device on a session", () => {
  async function session() {
    const { id } = await json(
      await api("POST", "/api/code/sessions", { cwd: "/p", model: "m", clientSessionId: "c1" }),
    );
    return id;
  }
  const commands = async (id) =>
    (await json(await api("GET", `/api/code/sessions/${encodeURIComponent(id)}/commands?delivery=acknowledged`)))
      .commands;

  it("sends a message, stops, and approves or denies the pending approval by default", async () => {
    const id = await session();
    const pending = { id: "ap_1", kind: "bash", summary: "npm test", requiresLocalReview: true };
    await json(
      await api("POST", `/api/code/sessions/${id}/events`, { status: "awaiting-approval", pending, updateId: "u1" }),
    );
    for (const body of [
      { clientSessionId: "c1", action: "message", text: "olá" },
      { sessionId: id, action: "approve" },
      { sessionId: id, action: "deny", approvalId: "ap_outro" },
      { sessionId: id, action: "stop" },
    ]) {
      await json(await steer("/code/sessions/device", body));
    }
    assert.deepEqual(
      (await commands(id)).map(({ kind, text, approvalId }) => [kind, text ?? approvalId ?? null]),
      [
        ["message", "olá"],
        ["approve", "ap_1"],
        ["deny", "ap_outro"],
        ["stop", null],
      ],
    );
    const seen = await json(await fetch(`${standin.url}/__standin/code/sessions`));
    assert.deepEqual([seen.sessions[0].status, seen.sessions[0].pending], ["awaiting-approval", pending]);
  });

  it("refuses an unknown action or session, an empty message, and an approval when nothing waits", async () => {
    const id = await session();
    const cases = [
      [{ sessionId: id, action: "apagar" }, 400],
      [{ sessionId: "nada", action: "stop" }, 404],
      [{ sessionId: id, action: "message", text: "" }, 400],
      [{ sessionId: id, action: "approve" }, 409],
    ];
    for (const [body, status] of cases) {
      assert.equal((await steer("/code/sessions/device", body)).status, status, JSON.stringify(body));
    }
  });

  it("gives new sessions ids with a scripted prefix, reached percent-encoded", async () => {
    await json(await steer("/code/sessions/script", { sessionIdPrefix: "cs /?#" }));
    const id = await session();
    assert.ok(id.startsWith("cs /?#"));
    await json(await steer("/code/sessions/device", { sessionId: id, action: "stop" }));
    assert.equal((await commands(id)).length, 1);
  });
});
