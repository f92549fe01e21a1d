// The task routes the chat's work mode uses: starting a task from a message, its conversation, a retried
// request, and the approval mode changed from the composer.

import assert from "node:assert/strict";
import { after, before, beforeEach, describe, it } from "node:test";
import { STANDIN_TOKEN, startStandin } from "../server.mjs";

let standin;

before(async () => {
  standin = await startStandin();
});
after(() => standin.close());
beforeEach(() => standin.reset());

function call(path, { method = "GET", body } = {}) {
  return fetch(standin.url + path, {
    method,
    headers: { authorization: `Bearer ${STANDIN_TOKEN}`, "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
}

const start = (body) => call("/api/work/tasks", { method: "POST", body: { chat: true, ...body } });

describe("a task started from the chat", () => {
  it("opens a conversation whose one message carries the task", async () => {
    const task = await (await start({ goal: "Marca mesa", url: "https://exemplo.pt", requestId: "r1" })).json();
    assert.equal(typeof task.conversationId, "string");
    const { messages } = await (await call(`/api/conversations/${task.conversationId}`)).json();
    assert.deepEqual(
      messages.map((message) => message.content),
      [[{ type: "text", text: "", workTaskId: task.id }]],
    );
  });

  it("answers a retried request with the task it already started", async () => {
    const first = await (await start({ goal: "Marca mesa", requestId: "r1" })).json();
    const again = await (await start({ goal: "Marca mesa", requestId: "r1" })).json();
    assert.equal(again.id, first.id);
    const other = await (await start({ goal: "Marca mesa", requestId: "r2" })).json();
    assert.notEqual(other.id, first.id);
  });

  it("refuses a blank goal and a conversation it does not know", async () => {
    assert.equal((await start({ goal: "  ", requestId: "r1" })).status, 400);
    assert.equal((await start({ goal: "x", requestId: "r1", conversationId: "c-nenhuma" })).status, 404);
  });

  it("takes an approval mode changed from the composer into the session's current task", async () => {
    const task = await (await start({ goal: "x", requestId: "r1", approvalMode: "manual" })).json();
    const patch = (modoAprovacao) =>
      call(`/api/work/sessions/${task.sessionId}`, { method: "PATCH", body: { modoAprovacao } });
    assert.equal((await patch("automatico")).status, 204);
    assert.equal((await (await call(`/api/work/tasks/${task.id}`)).json()).approvalMode, "automatico");
    assert.equal((await patch("sempre")).status, 400);
    assert.equal((await (await call(`/api/work/tasks/${task.id}`)).json()).approvalMode, "automatico");
  });
});

describe("a finished task that asks to come back", () => {
  async function finish(goal) {
    const task = await (await start({ goal, url: "https://loja.exemplo.pt", requestId: goal })).json();
    await call(`/api/work/tasks/${task.id}`, { method: "POST", body: { action: "approve", ticket: task.pending.id } });
    const detail = await (await call(`/api/work/sessions/${task.sessionId}`)).json();
    return { task: await (await call(`/api/work/tasks/${task.id}`)).json(), eventos: detail.eventos };
  }

  it("proposes a schedule once, announced by an event", async () => {
    const { task, eventos } = await finish("Todos os dias às 9h, vê https://loja.exemplo.pt e avisa-me.");
    const proposals = eventos.filter((event) => event.tipo === "agendamento");
    assert.equal(proposals.length, 1);
    assert.equal(task.agendamento.id, proposals[0].id);
    const { agendamentos } = await (await call("/api/work/schedules")).json();
    assert.deepEqual(
      agendamentos.map((schedule) => [schedule.id, schedule.estado]),
      [[proposals[0].id, "pendente"]],
    );
  });

  it("proposes nothing for a one-off task", async () => {
    const { task, eventos } = await finish("Compra os auscultadores.");
    assert.equal(task.agendamento, null);
    assert.equal(eventos.filter((event) => event.tipo === "agendamento").length, 0);
  });
});
