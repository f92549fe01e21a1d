// The task-session list: its filters and cursor pages over many sessions, the page switches, and the audit log.

import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { useStandin } from "../testing/standinClient.mjs";

const { server, call, postJson, json } = useStandin();

const page = (filtro, cursor) => {
  const query = new URLSearchParams();
  if (filtro) query.set("filtro", filtro);
  if (cursor) query.set("cursor", cursor);
  return call(`/api/work/sessions?${query}`);
};

async function walk(filtro) {
  const seen = [];
  let cursor = null;
  let pages = 0;
  do {
    const answer = await json(page(filtro, cursor));
    seen.push(...answer.sessoes);
    cursor = answer.nextCursor;
    pages += 1;
  } while (cursor !== null);
  return { seen, pages };
}

describe("the task-session list", () => {
  it("pages 500 seeded sessions by cursor, newest first, each once, as the list reads them", async () => {
    const { ids } = await json(postJson("/__standin/work/sessions", { quantas: 500 }));
    assert.equal(ids.length, 500);
    const { seen, pages } = await walk();
    assert.equal(pages, 25);
    assert.deepEqual(
      seen.map((item) => item.id),
      ids,
    );
    const times = seen.map((item) => item.atualizadaEm);
    assert.deepEqual(times, [...times].sort().reverse());
    for (const key of ["titulo", "estado", "motivo", "atualizadaEm", "execucoes", "conversationId"])
      assert.ok(key in seen[0], key);
    assert.ok(seen.some((item) => item.conversationId === null));
    assert.ok(seen.some((item) => item.execucoes === 3));
    assert.equal(seen[0].eventos, undefined);
  });

  it("lists under each filter only the states it names", async () => {
    await json(postJson("/__standin/work/sessions", { quantas: 40 }));
    // A task started by the user waits at its first approval.
    await json(
      postJson("/api/work/tasks", { goal: "Preencher o formulário", url: "https://exemplo.pt/", requestId: "r1" }),
    );
    const wanted = {
      todas: null,
      a_decorrer: ["queued", "running"],
      a_espera: ["a_espera", "approval", "question"],
      concluidas: ["done", "error", "failed", "interrupted", "stopped"],
    };
    const counts = {};
    for (const [filtro, states] of Object.entries(wanted)) {
      const { seen } = await walk(filtro);
      counts[filtro] = seen.length;
      if (states) for (const item of seen) assert.ok(states.includes(item.estado), `${filtro}: ${item.estado}`);
    }
    assert.equal(counts.todas, 41);
    assert.ok(counts.a_decorrer > 0 && counts.a_espera > 0 && counts.concluidas > 0);
    assert.equal(counts.a_decorrer + counts.a_espera + counts.concluidas, 41);
    assert.equal((await walk("a_espera")).seen[0].titulo, "Preencher o formulário");
  });

  it("refuses an unknown filter and a cursor that is not an offset", async () => {
    for (const [filtro, cursor] of [
      ["ativas", null],
      [null, "abc"],
      [null, "-20"],
      [null, "1e3"],
    ]) {
      assert.equal((await page(filtro, cursor)).status, 400, `${filtro} ${cursor}`);
    }
  });

  it("fails one page once by its filter and cursor, and leaves the other pages alone", async () => {
    await json(postJson("/__standin/work/sessions", { quantas: 45 }));
    await json(postJson("/__standin/work/sessions/pagina", { cursor: "20", status: 503 }));
    assert.equal((await page(null, null)).status, 200);
    assert.equal((await page("concluidas", "20")).status, 200);
    assert.equal((await page(null, "20")).status, 503);
    const again = await json(page(null, "20"));
    assert.equal(again.sessoes.length, 20);
    assert.equal(again.nextCursor, "40");
  });

  it("holds a page back while a later request answers", async () => {
    await json(postJson("/__standin/work/sessions", { quantas: 30 }));
    await json(postJson("/__standin/work/sessions/pagina", { filtro: "todas", delayMs: 1500 }));
    const order = [];
    const slow = page("todas", null).then(async (response) =>
      order.push(["todas", (await response.json()).sessoes.length]),
    );
    const quick = page("concluidas", null).then(async (response) => order.push(["concluidas", response.status]));
    await Promise.all([slow, quick]);
    assert.deepEqual(order, [
      ["concluidas", 200],
      ["todas", 20],
    ]);
  });

  it("refuses switches it cannot keep, and a reset drops the ones set", async () => {
    for (const body of [{ quantas: 0 }, { quantas: "500" }, {}]) {
      assert.equal((await postJson("/__standin/work/sessions", body)).status, 400, JSON.stringify(body));
    }
    for (const body of [{ status: 200 }, { delayMs: -1 }, { delayMs: 120_000 }, { cursor: 20 }]) {
      assert.equal((await postJson("/__standin/work/sessions/pagina", body)).status, 400, JSON.stringify(body));
    }
    await json(postJson("/__standin/work/sessions/pagina", { status: 500 }));
    server().reset();
    assert.equal((await page(null, null)).status, 200);
  });
});

describe("a session's audit log", () => {
  it("holds the session's steps and approvals as audit entries", async () => {
    const task = await json(
      postJson("/api/work/tasks", { goal: "Enviar o formulário", url: "https://exemplo.pt/", requestId: "r2" }),
    );
    const { entradas } = await json(call(`/api/work/sessions/${task.sessionId}/audit`));
    assert.deepEqual(
      entradas.map((entry) => [entry.kind, entry.action ?? null, entry.text]),
      [
        ["observe", null, "A abrir exemplo.pt"],
        ["propose", "click", "Enviar o formulário"],
      ],
    );
    assert.ok(entradas.every((entry) => !Number.isNaN(Date.parse(entry.at))));
    const { ids } = await json(postJson("/__standin/work/sessions", { quantas: 1 }));
    const seeded = await json(call(`/api/work/sessions/${ids[0]}/audit`));
    assert.deepEqual(
      seeded.entradas.map((entry) => entry.kind),
      ["observe"],
    );
    assert.equal((await call("/api/work/sessions/nada/audit")).status, 404);
  });
});
