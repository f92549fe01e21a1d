// The scripted task: its conversation, its stages, the user's answers that let it go on, and the faults around it.

import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { useStandin } from "../testing/standinClient.mjs";

const { server, call, postJson, json } = useStandin();

const advance = (id) => postJson(`/__standin/work/tarefas/${id}/avancar`, {});
const readTask = (id) => json(call(`/api/work/tasks/${id}`));

describe("the scripted task", () => {
  it("lives in a conversation whose assistant message carries it, and starts with its plan review", async () => {
    const seeded = await json(postJson("/__standin/work/tarefas", { titulo: "Comprar auscultadores" }));
    assert.equal(seeded.etapa, "plano");
    const { messages } = await json(call(`/api/conversations/${seeded.conversationId}`));
    const carrier = messages.find((message) => message.role === "assistant");
    assert.equal(carrier.content[0].workTaskId, seeded.taskId);
    const task = await readTask(seeded.taskId);
    assert.equal(task.status, "question");
    assert.equal(task.question.origem, "plano");
    assert.equal(task.script, undefined);
    const { sessao, eventos } = await json(call(`/api/work/sessions/${seeded.sessionId}?after=0`));
    assert.equal(sessao.tarefa, seeded.taskId);
    assert.deepEqual(
      eventos.map((event) => event.seq),
      eventos.map((_event, index) => index + 1),
    );
    assert.ok(eventos.every((event) => typeof event.em === "string" && event.tarefa === seeded.taskId));
  });

  it("goes from plan review through an approval, a question and a take-over to its result and files", async () => {
    const { taskId, sessionId } = await json(postJson("/__standin/work/tarefas", {}));
    // Waiting for the user: the script does not move on by itself.
    assert.equal((await advance(taskId)).status, 409);
    let task = await readTask(taskId);
    await json(
      postJson(`/api/work/sessions/${sessionId}/mensagens`, { texto: "Começar", perguntaId: task.question.id }),
    );
    assert.equal((await json(advance(taskId))).etapa, "passos");
    task = await readTask(taskId);
    assert.equal(task.status, "running");
    assert.ok(task.screenshot.length > 0);

    assert.equal((await json(advance(taskId))).etapa, "aprovacao");
    task = await readTask(taskId);
    assert.equal(task.status, "approval");
    assert.equal((await postJson(`/api/work/tasks/${taskId}`, { action: "approve", ticket: "p0" })).status, 409);
    await json(postJson(`/api/work/tasks/${taskId}`, { action: "approve", ticket: task.pending.id }));
    assert.equal((await readTask(taskId)).status, "running");

    assert.equal((await json(advance(taskId))).etapa, "pergunta");
    task = await readTask(taskId);
    await json(
      postJson(`/api/work/sessions/${sessionId}/mensagens`, { texto: "1000-001", perguntaId: task.question.id }),
    );

    assert.equal((await json(advance(taskId))).etapa, "controlo");
    assert.equal((await readTask(taskId)).controlo.site, "loja.exemplo.pt");
    const taken = await json(postJson(`/api/work/tasks/${taskId}/ao-vivo`, { tipo: "assumir" }));
    assert.equal(taken.estado.controlador, "utilizador");
    const click = { tipo: "clique", x: 0.5, y: 0.5, botao: "esquerdo", cliques: 1 };
    await json(postJson(`/api/work/tasks/${taskId}/ao-vivo`, { tipo: "entrada", eventos: [click] }));
    await json(postJson(`/api/work/tasks/${taskId}/ao-vivo`, { tipo: "devolver" }));
    assert.deepEqual((await json(call(`/__standin/work/tarefas/${taskId}`))).entradas, [click]);

    const ended = await json(advance(taskId));
    assert.equal(ended.etapa, "fim");
    assert.equal(ended.estado, "done");
    task = await readTask(taskId);
    assert.match(task.result, /auscultadores X200/);
    const { ficheiros } = await json(call(`/api/work/sessions/${sessionId}/files`));
    assert.deepEqual(
      ficheiros.map((file) => [file.nome, file.mime]),
      [
        ["fatura.pdf", "application/pdf"],
        ["notas.md", "text/markdown"],
      ],
    );
    const pdf = Buffer.from(await (await call(ficheiros[0].url)).arrayBuffer());
    assert.deepEqual(Buffer.from(await (await call(ficheiros[0].previa.pdf)).arrayBuffer()), pdf);
    assert.equal(ficheiros[1].previa.pdf, null);
    assert.equal(pdf.subarray(0, 5).toString(), "%PDF-");
    const startxref = Number(/startxref\n(\d+)/.exec(pdf.toString("latin1"))[1]);
    assert.equal(pdf.subarray(startxref, startxref + 4).toString(), "xref");

    const { keyframes } = await json(call(`/api/work/tasks/${taskId}/replay`));
    assert.deepEqual(
      keyframes.map((frame) => frame.label),
      ["Loja aberta", "Encomenda feita"],
    );
    const image = await call(`/api/work/tasks/${taskId}/replay/2`);
    assert.equal(image.headers.get("content-type"), "image/jpeg");
    assert.equal((await call(`/api/work/tasks/${taskId}/replay/9`)).status, 404);
    const { entradas } = await json(call(`/api/work/sessions/${sessionId}/audit`));
    assert.ok(entradas.length > 0);
    assert.equal((await advance(taskId)).status, 409);
  });

  it("streams the session's events and closes the stream when the task ends", async () => {
    const { taskId, sessionId } = await json(postJson("/__standin/work/tarefas", {}));
    const stream = await call(`/api/work/sessions/${sessionId}/events?after=0`, {
      headers: { accept: "text/event-stream" },
    });
    const text = stream.text();
    await json(postJson(`/api/work/tasks/${taskId}`, { action: "stop" }));
    const events = (await text)
      .split("\n\n")
      .filter(Boolean)
      .map((frame) => JSON.parse(frame.slice(6)));
    assert.equal(events.at(-1).estado, "stopped");
    assert.equal((await postJson(`/api/work/tasks/${taskId}`, { action: "stop" })).status, 409);
  });

  it("answers through the fault switches: 404, 429, 503 and a cut stream", async () => {
    const { taskId, sessionId } = await json(postJson("/__standin/work/tarefas", {}));
    for (const status of [404, 429, 503]) {
      server().faults.add({ method: "GET", path: `/api/work/tasks/${taskId}`, status, times: 1 });
      assert.equal((await call(`/api/work/tasks/${taskId}`)).status, status);
    }
    assert.equal((await call(`/api/work/tasks/${taskId}`)).status, 200);
    server().faults.add({ path: `/api/work/sessions/${sessionId}/events`, cutAfterEvents: 1 });
    const cut = await call(`/api/work/sessions/${sessionId}/events?after=0`, {
      headers: { accept: "text/event-stream" },
    });
    await assert.rejects(cut.text());
    assert.equal((await advance("t999")).status, 404);
  });
});
