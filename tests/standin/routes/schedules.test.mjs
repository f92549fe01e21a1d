// Scheduled tasks: the list with its limits, creating, editing, pausing and deleting, running by hand and the runs
// with their files, the schedule a scripted task proposes, and the refusals the form shows.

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

function send(method, path, body) {
  return call(path, { method, headers: { "content-type": "application/json" }, body: JSON.stringify(body) });
}

async function json(pending, status = 200) {
  const response = await pending;
  const text = await response.text();
  assert.equal(response.status, status, text);
  return text === "" ? null : JSON.parse(text);
}

const form = {
  titulo: " Resumo da manhã ",
  objetivo: "Resume as issues novas",
  cron: " 0 9 * * * ",
  fusoHorario: "Europe/Lisbon",
  modoAprovacao: "manual",
  marca: "orvan",
  sites: ["https://git.exemplo.pt"],
  conectores: ["calendario"],
  avisos: { fim: false, precisaDeMim: true },
  politicaSessao: "continuar",
  origemSessionId: "s1",
};

const create = (body = form) => json(send("POST", "/api/work/schedules", body));
const list = () => json(call("/api/work/schedules"));
const runs = (id) => json(call(`/api/work/schedules/${id}/runs`));

describe("schedules", () => {
  it("creates a schedule with its wording and trigger, and lists it with the limits", async () => {
    const { agendamento } = await create();
    assert.equal(agendamento.titulo, "Resumo da manhã");
    assert.equal(agendamento.estado, "ativo");
    assert.equal(agendamento.descricao, "Todos os dias às 9h");
    assert.deepEqual(agendamento.gatilho, { cron: "0 9 * * *", fusoHorario: "Europe/Lisbon" });
    assert.equal(agendamento.marca, "orvan");
    assert.deepEqual(agendamento.conectores, ["calendario"]);
    assert.equal(agendamento.origemSessionId, "s1");
    assert.equal(agendamento.execucoes, undefined);
    const answer = await list();
    assert.deepEqual(answer.limites, { max: 10, intervaloMinimoMin: 60 });
    assert.deepEqual(
      answer.agendamentos.map((schedule) => schedule.id),
      [agendamento.id],
    );
  });

  const refusals = [
    ["no title", { ...form, titulo: "  " }, 400, "O agendamento precisa de um título."],
    ["no goal", { ...form, objetivo: undefined }, 400, "O agendamento precisa de um objetivo."],
    ["four cron fields", { ...form, cron: "0 9 * *" }, 400, "A expressão cron é inválida."],
    ["an unknown zone", { ...form, fusoHorario: "Marte/Olympus" }, 400, "Fuso horário desconhecido: Marte/Olympus."],
  ];
  for (const [name, body, status, message] of refusals) {
    it(`refuses ${name} with a message the form shows`, async () => {
      const answer = await json(send("POST", "/api/work/schedules", body), status);
      const text = typeof answer.error === "string" ? answer.error : answer.error.message;
      assert.equal(text, message);
      assert.equal((await list()).agendamentos.length, 0);
    });
  }

  it("refuses an active schedule past the limit, but keeps a proposal aside until it is confirmed", async () => {
    for (let i = 0; i < 10; i++) await create({ ...form, titulo: `Tarefa ${i}` });
    const answer = await json(send("POST", "/api/work/schedules", form), 409);
    assert.equal(answer.error.code, "limite_agendamentos");
    const { taskId } = await json(send("POST", "/__standin/work/tarefas", {}));
    const { agendamento } = await json(send("POST", `/__standin/work/tarefas/${taskId}/agendamento`, {}));
    assert.equal(agendamento.estado, "pendente");
    await json(send("PATCH", `/api/work/schedules/${agendamento.id}`, { estado: "ativo" }), 409);
  });

  it("pauses, resumes and edits a schedule, keeping what the edit leaves out", async () => {
    const { agendamento } = await create();
    const path = `/api/work/schedules/${agendamento.id}`;
    assert.equal((await json(send("PATCH", path, { estado: "pausado" }))).agendamento.estado, "pausado");
    assert.equal((await json(send("PATCH", path, { estado: "ativo" }))).agendamento.estado, "ativo");
    await json(send("PATCH", path, { estado: "erro" }), 400);
    const edited = (await json(send("PATCH", path, { ...form, titulo: "Outro", cron: "30 8 * * 1-5" }))).agendamento;
    assert.equal(edited.titulo, "Outro");
    assert.equal(edited.descricao, "Dias úteis às 8h30");
    assert.equal(edited.estado, "ativo");
    assert.equal(edited.marca, "orvan");
    await json(send("PATCH", "/api/work/schedules/nenhum", { estado: "ativo" }), 404);
  });

  it("deletes a schedule once", async () => {
    const { agendamento } = await create();
    await json(call(`/api/work/schedules/${agendamento.id}`, { method: "DELETE" }), 204);
    await json(call(`/api/work/schedules/${agendamento.id}`, { method: "DELETE" }), 404);
    assert.equal((await list()).agendamentos.length, 0);
  });

  it("runs a schedule by hand: the new run comes first in its runs, and a repeated request is the same run", async () => {
    const { agendamento } = await create();
    await json(
      send("POST", `/__standin/work/agendamentos/${agendamento.id}/execucoes`, {
        resultado: "concluida",
        detalhe: "3 issues novas.",
        ficheiro: "resumo.md",
        conversationId: "c1",
      }),
    );
    const path = `/api/work/schedules/${agendamento.id}/run`;
    const { execucao } = await json(send("POST", path, { requestId: "r-1" }));
    assert.equal(execucao.manual, true);
    assert.equal(execucao.resultado, "na_fila");
    assert.equal(execucao.requestId, undefined);
    assert.equal((await json(send("POST", path, { requestId: "r-1" }))).execucao.id, execucao.id);
    await json(send("POST", path, {}), 400);

    const { execucoes, nextCursor } = await runs(agendamento.id);
    assert.equal(nextCursor, null);
    assert.deepEqual(
      execucoes.map((run) => [run.manual, run.resultado]),
      [
        [true, "na_fila"],
        [false, "concluida"],
      ],
    );
    const seeded = execucoes[1];
    assert.equal(seeded.detalhe, "3 issues novas.");
    assert.equal(seeded.conversationId, "c1");
    const file = await call(seeded.ficheiros[0].url);
    assert.equal(file.status, 200);
    assert.match(await file.text(), /^# Resumo da manhã/);
    const listed = (await list()).agendamentos[0];
    assert.equal(listed.ultimoResultado, "na_fila");
    assert.equal(listed.ultimaEm, execucao.agendadaPara);
  });

  it("pages the runs twenty at a time", async () => {
    const { agendamento } = await create();
    for (let i = 0; i < 21; i++)
      await json(send("POST", `/api/work/schedules/${agendamento.id}/run`, { requestId: `r${i}` }));
    const first = await runs(agendamento.id);
    assert.equal(first.execucoes.length, 20);
    const rest = await json(call(`/api/work/schedules/${agendamento.id}/runs?cursor=${first.nextCursor}`));
    assert.equal(rest.execucoes.length, 1);
    assert.equal(rest.nextCursor, null);
    await json(call(`/api/work/schedules/${agendamento.id}/runs?cursor=-1`), 400);
  });

  it("lets the scripted task propose a schedule as an «agendamento» event, which the user confirms", async () => {
    const { taskId, sessionId } = await json(send("POST", "/__standin/work/tarefas", { titulo: "Ver os preços" }));
    const { agendamento } = await json(
      send("POST", `/__standin/work/tarefas/${taskId}/agendamento`, { fusoHorario: "Atlantic/Azores" }),
    );
    assert.equal(agendamento.estado, "pendente");
    assert.equal(agendamento.origemSessionId, sessionId);
    const { eventos } = await json(call(`/api/work/sessions/${sessionId}?after=0`));
    const event = eventos.find((candidate) => candidate.tipo === "agendamento");
    assert.deepEqual(
      { id: event.id, titulo: event.titulo, descricao: event.descricao, fuso: event.fusoHorario, tarefa: event.tarefa },
      {
        id: agendamento.id,
        titulo: "Ver os preços",
        descricao: "Todos os dias às 9h",
        fuso: "Atlantic/Azores",
        tarefa: taskId,
      },
    );
    // A proposal is confirmed before it runs.
    await json(send("POST", `/api/work/schedules/${agendamento.id}/run`, { requestId: "r" }), 409);
    const confirmed = await json(send("PATCH", `/api/work/schedules/${agendamento.id}`, { estado: "ativo" }));
    assert.equal(confirmed.agendamento.estado, "ativo");
  });
});
