// Control of the scripted task (lib/scriptedTask.mjs) under /__standin/: seed it with its conversation, read where
// it is (with the live input it received), and move it to its next stage.

import { HttpError, sendJson } from "../lib/http.mjs";
import { proposeSchedule, publicRun, publicSchedule, seedRun } from "../lib/schedules.mjs";
import { advanceScriptedTask, createScriptedTask, scriptedState } from "../lib/scriptedTask.mjs";

function scripted(store, id) {
  const found = store.tasks.get(id);
  if (!found?.script) throw new HttpError(404, "Tarefa com guião não encontrada.");
  return found;
}

export function register(router) {
  const control = (method, path, handler) => router.add(method, `/__standin${path}`, handler, { auth: false });

  control("POST", "/work/tarefas", ({ res, store, body }) => {
    const titulo = typeof body?.titulo === "string" && body.titulo.trim() !== "" ? body.titulo : undefined;
    sendJson(res, 200, scriptedState(createScriptedTask(store, { titulo })));
  });
  control("GET", "/work/tarefas/:taskId", ({ res, store, params }) =>
    sendJson(res, 200, scriptedState(scripted(store, params.taskId))),
  );
  control("POST", "/work/tarefas/:taskId/avancar", ({ res, store, params }) => {
    const found = scripted(store, params.taskId);
    advanceScriptedTask(store, found);
    sendJson(res, 200, scriptedState(found));
  });

  // The agent proposes repeating the task: a schedule to confirm, announced by an "agendamento" event.
  control("POST", "/work/tarefas/:taskId/agendamento", ({ res, store, params, body }) => {
    const found = scripted(store, params.taskId);
    const options = {};
    if (typeof body?.cron === "string") options.cron = body.cron;
    if (typeof body?.fusoHorario === "string") options.fusoHorario = body.fusoHorario;
    sendJson(res, 200, { agendamento: publicSchedule(proposeSchedule(store, found, options)) });
  });
  // A past run of a schedule: {resultado, detalhe, ficheiro (a file name), conversationId}, all optional.
  control("POST", "/work/agendamentos/:id/execucoes", ({ res, store, params, body }) => {
    sendJson(res, 200, { execucao: publicRun(seedRun(store, params.id, body ?? {})) });
  });
}
