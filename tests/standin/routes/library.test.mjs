// The stand-in's library and activity: the seeded documents and their deletion, the generated year in the asked
// zone, the answers a test puts in place, and the fault switches on both.

import assert from "node:assert/strict";
import { after, before, beforeEach, describe, it } from "node:test";
import { STANDIN_TOKEN, startStandin } from "../server.mjs";
import { generatedActivity } from "./library.mjs";

let standin;

before(async () => {
  standin = await startStandin();
});
after(() => standin.close());
beforeEach(() => standin.reset());

const auth = { authorization: `Bearer ${STANDIN_TOKEN}` };

function call(method, path, body, headers = auth) {
  return fetch(standin.url + path, {
    method,
    headers: body === undefined ? headers : { ...headers, "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
}

describe("documents", () => {
  it("lists the seeded documents, one in each kind of state, and refuses a request without the token", async () => {
    const answer = await call("GET", "/api/documents");
    assert.equal(answer.status, 200);
    const { documents } = await answer.json();
    assert.deepEqual(
      documents.map((entry) => entry.status),
      ["ready", "embedding", "failed"],
    );
    for (const entry of documents) {
      assert.equal(typeof entry.fileAsset.bytes, "number");
      assert.ok(!Number.isNaN(Date.parse(entry.createdAt)));
    }
    assert.ok(documents[0].conversationId, "the first came from a conversation");
    assert.equal((await call("GET", "/api/documents", undefined, {})).status, 401);
  });

  it("deletes by id once, and answers a missing or unknown id with its error", async () => {
    assert.equal((await call("DELETE", "/api/documents", { id: "doc-notas" })).status, 204);
    const { documents } = await (await call("GET", "/api/documents")).json();
    assert.deepEqual(
      documents.map((entry) => entry.id),
      ["doc-relatorio", "doc-custos"],
    );
    for (const [body, status] of [
      [{ id: "doc-notas" }, 404],
      [{}, 400],
      [{ id: 7 }, 400],
    ]) {
      const answer = await call("DELETE", "/api/documents", body);
      assert.equal(answer.status, status, JSON.stringify(body));
      assert.equal(typeof (await answer.json()).error, "string");
    }
  });

  it("answers the list a test puts in place, as given", async () => {
    const odd = [{ id: "x", title: "<b>".repeat(3000) }, "solto", null];
    assert.equal((await call("PUT", "/__standin/library/documents", { documents: odd }, {})).status, 204);
    assert.deepEqual((await (await call("GET", "/api/documents")).json()).documents, odd);
    assert.equal((await call("PUT", "/__standin/library/documents", { lista: [] }, {})).status, 400);
  });

  it("fails or waits through the fault switches", async () => {
    standin.faults.add({ method: "DELETE", path: "/api/documents", status: 500, body: { error: "Falhou." }, times: 1 });
    assert.equal((await call("DELETE", "/api/documents", { id: "doc-notas" })).status, 500);
    assert.equal((await call("DELETE", "/api/documents", { id: "doc-notas" })).status, 204);
    standin.faults.add({ path: "/api/documents", status: 401 });
    assert.equal((await call("GET", "/api/documents")).status, 401);
  });
});

describe("activity", () => {
  it("answers a year ending today in the asked zone, with totals that add up", async () => {
    const zone = "Pacific/Kiritimati";
    const answer = await call("GET", `/api/profile/activity?timeZone=${encodeURIComponent(zone)}`);
    assert.equal(answer.status, 200);
    const activity = await answer.json();
    const today = new Intl.DateTimeFormat("en-CA", { timeZone: zone }).format(new Date());
    assert.equal(activity.days.length, 365);
    assert.equal(activity.days.at(-1).date, today);
    assert.equal(activity.timeZone, zone);
    assert.equal(activity.name, "Ana Teste");
    const sum = (key) => activity.days.reduce((total, entry) => total + entry[key], 0);
    assert.equal(activity.totals.inputTokens, sum("inputTokens"));
    assert.equal(activity.totals.tokens, sum("inputTokens") + sum("outputTokens"));
    assert.equal(activity.activeDays, activity.days.filter((entry) => entry.requests > 0).length);
    assert.ok(
      activity.days.some((entry) => entry.requests === 0),
      "some days are quiet",
    );
    const dates = activity.days.map((entry) => entry.date);
    assert.deepEqual([...dates].sort(), dates, "oldest first");
  });

  it("counts the streaks of the generated year", () => {
    const activity = generatedActivity(standin.store, "UTC", new Date("2025-06-01T12:00:00Z"));
    let longest = 0;
    let run = 0;
    for (const entry of activity.days) {
      run = entry.requests > 0 ? run + 1 : 0;
      longest = Math.max(longest, run);
    }
    assert.equal(activity.longestStreak, longest);
    assert.ok(activity.longestStreak >= activity.currentStreak);
  });

  for (const query of ["", "?timeZone=Lua%2FBase"]) {
    it(`refuses the zone of ${JSON.stringify(query)}`, async () => {
      assert.equal((await call("GET", `/api/profile/activity${query}`)).status, 400);
    });
  }

  it("answers what a test puts in place until it is taken away, and fails through a switch", async () => {
    const odd = { name: "Ana", days: [{ date: "2999-01-01", inputTokens: -5 }], totals: null };
    assert.equal((await call("PUT", "/__standin/library/activity", odd, {})).status, 204);
    assert.deepEqual(await (await call("GET", "/api/profile/activity?timeZone=UTC")).json(), odd);
    assert.equal((await call("DELETE", "/__standin/library/activity", undefined, {})).status, 204);
    assert.equal((await (await call("GET", "/api/profile/activity?timeZone=UTC")).json()).days.length, 365);
    standin.faults.add({ path: "/api/profile/activity", status: 503, times: 1 });
    assert.equal((await call("GET", "/api/profile/activity?timeZone=UTC")).status, 503);
  });
});
