// The stand-in's session mirrors: registration and resumption, deduplicated updates, remote commands queued by
// tests and acknowledged by the client, the 404 of an unknown or deleted session, and the archived form.

import assert from "node:assert/strict";
import { after, before, beforeEach, describe, it } from "node:test";
import { STANDIN_TOKEN, startStandin } from "../server.mjs";

const auth = { authorization: `Bearer ${STANDIN_TOKEN}`, "content-type": "application/json" };
let standin;

before(async () => {
  standin = await startStandin();
});
after(() => standin.close());
beforeEach(() => standin.reset());

const api = (method, path, body, headers = auth) =>
  fetch(`${standin.url}${path}`, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });

async function json(answer, status = 200) {
  assert.equal(answer.status, status, await answer.clone().text());
  return answer.json();
}

const queue = (body) => api("POST", "/__standin/code/sessions/commands", body, { "content-type": "application/json" });

describe("code session mirrors", () => {
  it("registers, resumes by client session id, and keeps each update once", async () => {
    const first = await json(
      await api("POST", "/api/code/sessions", { cwd: "/p", model: "Vorn Orvan 1", clientSessionId: "c1" }),
    );
    assert.equal(first.resumed, false);
    const again = await json(await api("POST", "/api/code/sessions", { cwd: "/p", model: "x", clientSessionId: "c1" }));
    assert.deepEqual(again, { id: first.id, resumed: true });

    const update = { status: "thinking", events: [{ role: "user", text: "olá" }], updateId: "u1" };
    await json(await api("POST", `/api/code/sessions/${first.id}/events`, update));
    await json(await api("POST", `/api/code/sessions/${first.id}/events`, update));
    const seen = await json(await fetch(`${standin.url}/__standin/code/sessions`));
    assert.deepEqual(seen.sessions[0].updates, [update]);
  });

  it("lists queued commands until they are acknowledged", async () => {
    const { id } = await json(
      await api("POST", "/api/code/sessions", { cwd: "/p", model: "m", clientSessionId: "c2" }),
    );
    await json(
      await queue({
        clientSessionId: "c2",
        commands: [
          { id: "k1", kind: "stop" },
          { kind: "message", text: "a" },
        ],
      }),
    );
    const listed = await json(await api("GET", `/api/code/sessions/${id}/commands?delivery=acknowledged`));
    assert.equal(listed.commands.length, 2);
    assert.deepEqual(listed.commands[0], { id: "k1", kind: "stop" });
    await json(await api("PATCH", `/api/code/sessions/${id}/commands`, { ids: ["k1"] }));
    const rest = await json(await api("GET", `/api/code/sessions/${id}/commands?delivery=acknowledged`));
    assert.deepEqual(
      rest.commands.map((command) => command.kind),
      ["message"],
    );
  });

  it("answers 404 for unknown and deleted sessions and refuses bad bodies", async () => {
    const { id } = await json(await api("POST", "/api/code/sessions", { cwd: "/p", model: "m" }));
    const cases = [
      ["POST", `/api/code/sessions/${id}/events`, { status: "dormindo", updateId: "u" }, 400],
      ["POST", `/api/code/sessions/${id}/events`, { status: "idle" }, 400],
      ["PATCH", `/api/code/sessions/${id}/commands`, { ids: [1] }, 400],
      ["POST", "/api/code/sessions", { model: "m" }, 400],
      ["GET", "/api/code/sessions/nada/commands", undefined, 404],
    ];
    for (const [method, path, body, status] of cases) {
      assert.equal((await api(method, path, body)).status, status, `${method} ${path}`);
    }
    assert.equal((await api("DELETE", `/api/code/sessions/${id}`)).status, 204);
    assert.equal((await api("POST", `/api/code/sessions/${id}/events`, { updateId: "u" })).status, 404);
    assert.equal((await queue({ sessionId: id, commands: [] })).status, 404);
  });

  it("keeps archived sessions apart and needs the token", async () => {
    const archived = {
      computerId: "pc",
      clientSessionId: "c3",
      cwd: "/p",
      title: "t",
      model: "m",
      archived: true,
      history: [],
    };
    await json(await api("POST", "/api/code/sessions", archived));
    const seen = await json(await fetch(`${standin.url}/__standin/code/sessions`));
    assert.deepEqual([seen.sessions.length, seen.archived], [0, [archived]]);
    assert.equal(
      (await api("POST", "/api/code/sessions", { cwd: "/p" }, { "content-type": "application/json" })).status,
      401,
    );
  });
});
