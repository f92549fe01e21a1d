// Tasks run by the service: tasks, their sessions and event streams, files, preferences, connectors, schedules,
// the live view and replay, and the kept browser logins.

import { HttpError, openEventStream, sendBytes, sendEmpty, sendJson, sleep } from "../lib/http.mjs";
import { answerScriptedTask, commandScriptedTask, decideScriptedTask, scriptJpeg } from "../lib/scriptedTask.mjs";
import {
  createSchedule,
  findSchedule,
  proposeSchedule,
  publicRun,
  publicSchedule,
  runScheduleNow,
  scheduleLimits,
  updateSchedule,
} from "../lib/schedules.mjs";
import { auditEntries, sessionPage, takePageSwitch } from "../lib/sessionList.mjs";
import { addEvent, createTask, decideTask, listenToTask, terminalStatuses } from "../lib/tasks.mjs";

const connectors = [
  { id: "calendario", nome: "Calendário", servico: "calendar", ligado: true },
  { id: "drive", nome: "Drive", servico: "drive", ligado: false },
];

const processors = {
  orvan: { model: "vorn/orvan-2", base: "orvan", providers: ["vorn"] },
  zell: { model: "vorn/zell-1", base: "zell", providers: ["vorn"] },
  tiska: { model: "vorn/tiska-3", base: "tiska", providers: ["vorn"] },
};

// A 1x1 JPEG for the live frames and the replay.
const tinyJpeg = Buffer.from(
  "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL/wAALCAABAAEBAREA/8QAFAABAAAAAAAAAAAAAAAAAAAACf/EABQQAQAAAAAAAAAAAAAAAAAAAAD/2gAIAQEAAD8AKp//2Q==",
  "base64",
);

// A finished task whose goal asks for it to come back (as the "monitor a site" template does) proposes a
// schedule once, as the agent would.
const repetition = /\b(todos os dias|todas as semanas|todos os meses|de hora a hora)\b/i;

function proposeRepetition(store, found) {
  if (found.status !== "done" || found.agendamento !== null || !repetition.test(found.goal)) return;
  const schedule = proposeSchedule(store, found);
  found.agendamento = { id: schedule.id, titulo: schedule.titulo };
}

function task(store, id) {
  const found = store.tasks.get(id);
  if (!found) throw new HttpError(404, "Tarefa não encontrada.");
  return found;
}

function session(store, id) {
  const found = store.sessions.get(id);
  if (!found) throw new HttpError(404, "Sessão não encontrada.");
  return found;
}

function publicTask({ requestId: _requestId, brand: _brand, script: _script, ...rest }) {
  return rest;
}

// `tarefa` is the session's current task, which tells a task view whether it still leads its session.
function publicSession({ eventos: _eventos, taskId, modoAprovacao: _modo, ...rest }) {
  return { ...rest, tarefa: taskId };
}

function publicFile({ bytes: _bytes, ...rest }) {
  return rest;
}

function afterOf(query) {
  const after = Number(query.get("after") ?? "0");
  if (!Number.isInteger(after) || after < 0) throw new HttpError(400, "O número do último evento é inválido.");
  return after;
}

function requireText(value, message) {
  if (typeof value !== "string" || value.trim() === "") throw new HttpError(400, message);
  return value;
}

export function register(router) {
  router.add("GET", "/api/work/tasks", ({ res }) =>
    sendJson(res, 200, {
      available: true,
      sessions: true,
      approvalMode: "manual",
      semSite: true,
      anexos: true,
      ferramentas: { sandbox: false },
    }),
  );

  router.add("POST", "/api/work/tasks", ({ res, store, body }) => {
    requireText(body?.goal, "Descreve o objetivo da tarefa.");
    const existing = [...store.tasks.values()].find(
      (candidate) => body.requestId && candidate.requestId === body.requestId,
    );
    if (existing) return sendJson(res, 200, publicTask(existing));
    let conversationId = body.conversationId;
    if (typeof conversationId === "string" && conversationId !== "") {
      if (!store.conversations.has(conversationId)) throw new HttpError(404, "Conversa não encontrada.");
    } else {
      conversationId = store.id("c");
      store.conversations.set(conversationId, {
        id: conversationId,
        title: body.goal.slice(0, 40),
        pinned: false,
        groupId: null,
        archived: false,
        lastMessageAt: store.now(),
        leafId: null,
      });
    }
    const created = createTask(store, body, conversationId);
    const messageId = store.id("m");
    const conversation = store.conversations.get(conversationId);
    store.messages.set(messageId, {
      id: messageId,
      conversationId,
      parentId: conversation.leafId,
      role: "assistant",
      content: [{ type: "text", text: "", workTaskId: created.id }],
      text: "",
      model: null,
      status: "complete",
      inputTokens: 0,
      outputTokens: 0,
      costUsd: 0,
      error: null,
      generationMs: 0,
      createdAt: store.now(),
    });
    conversation.leafId = messageId;
    sendJson(res, 200, publicTask(created));
  });

  router.add("GET", "/api/work/tasks/:taskId", ({ res, store, params }) =>
    sendJson(res, 200, publicTask(task(store, params.taskId))),
  );

  router.add("POST", "/api/work/tasks/:taskId", ({ res, store, params, body }) => {
    const found = task(store, params.taskId);
    (found.script ? decideScriptedTask : decideTask)(store, found, body ?? {});
    if (!found.script) proposeRepetition(store, found);
    sendJson(res, 200, { ok: true });
  });

  router.add("GET", "/api/work/tasks/:taskId/resultado", ({ res, store, params, query }) => {
    const found = task(store, params.taskId);
    if (!terminalStatuses.has(found.status)) throw new HttpError(409, "A tarefa ainda não terminou.");
    const formato = query.get("formato") ?? "md";
    const types = {
      md: "text/markdown; charset=utf-8",
      pdf: "application/pdf",
      docx: "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
    };
    if (!types[formato]) throw new HttpError(400, "Formato desconhecido.");
    sendBytes(res, 200, Buffer.from(found.result), types[formato], {
      "content-disposition": `attachment; filename="resultado-${found.id}.${formato}"`,
    });
  });

  router.add("GET", "/api/work/sessions", async ({ res, store, query }) => {
    const filtro = query.get("filtro");
    const cursor = query.get("cursor");
    const pageSwitch = takePageSwitch(store, filtro, cursor);
    if (pageSwitch?.delayMs) await sleep(pageSwitch.delayMs);
    if (pageSwitch?.status) throw new HttpError(pageSwitch.status, "Não foi possível ler as tarefas.");
    const page = sessionPage(store, filtro, cursor);
    sendJson(res, 200, { sessoes: page.sessoes.map(publicSession), nextCursor: page.nextCursor });
  });

  router.add("GET", "/api/work/sessions/:sessionId", ({ res, store, params, query }) => {
    const found = session(store, params.sessionId);
    const after = afterOf(query);
    sendJson(res, 200, { sessao: publicSession(found), eventos: found.eventos.filter((event) => event.seq > after) });
  });

  router.add("PATCH", "/api/work/sessions/:sessionId", ({ res, store, params, body }) => {
    const found = session(store, params.sessionId);
    if (body && "modoAprovacao" in body) {
      if (body.modoAprovacao !== "automatico" && body.modoAprovacao !== "manual")
        throw new HttpError(400, "Modo de aprovação inválido.");
      found.modoAprovacao = body.modoAprovacao;
      // The session's current task reads the new mode too, as the task view shows it.
      const current = store.tasks.get(found.taskId);
      if (current) current.approvalMode = body.modoAprovacao;
    } else if (body && "conectores" in body) {
      if (!Array.isArray(body.conectores)) throw new HttpError(400, "Lista de conectores inválida.");
    } else {
      throw new HttpError(400, "Nada para mudar.");
    }
    sendEmpty(res);
  });

  router.add("GET", "/api/work/sessions/:sessionId/events", (ctx) => {
    const { store, params, query } = ctx;
    const found = session(store, params.sessionId);
    const after = afterOf(query);
    const stream = openEventStream(ctx);
    for (const event of found.eventos) if (event.seq > after) stream.send(event);
    if (terminalStatuses.has(found.estado)) {
      stream.end();
      return;
    }
    const stop = listenToTask(store, found.taskId, (change) => {
      if (change.kind === "event") stream.send(change.event);
      else if (change.kind === "end") stream.end();
    });
    stream.onClose(stop);
  });

  router.add("POST", "/api/work/sessions/:sessionId/mensagens", ({ res, store, params, body }) => {
    const found = session(store, params.sessionId);
    requireText(body?.texto, "A mensagem está vazia.");
    const owner = task(store, found.taskId);
    if (owner.script) {
      answerScriptedTask(store, owner, body);
      return sendJson(res, 200, { entregue: "agora", conversationId: found.conversationId });
    }
    addEvent(store, owner, { tipo: "mensagem", autor: "utilizador", texto: body.texto });
    const entregue = terminalStatuses.has(owner.status) ? "nova_execucao" : "agora";
    sendJson(res, 200, { entregue, conversationId: found.conversationId });
  });

  router.add("POST", "/api/work/sessions/:sessionId/continuar", ({ res, store, params, body }) => {
    const found = session(store, params.sessionId);
    requireText(body?.requestId, "Falta o identificador do pedido.");
    sendJson(res, 200, { conversationId: found.conversationId });
  });

  router.add("GET", "/api/work/sessions/:sessionId/audit", ({ res, store, params }) =>
    sendJson(res, 200, { entradas: auditEntries(session(store, params.sessionId)) }),
  );

  router.add("GET", "/api/work/sessions/:sessionId/files", ({ res, store, params }) => {
    session(store, params.sessionId);
    const ficheiros = [...store.workFiles.values()]
      .filter((file) => file.sessaoId === params.sessionId)
      .map(publicFile);
    sendJson(res, 200, { ficheiros });
  });

  const fileBytes = ({ res, store, params }) => {
    const file = store.workFiles.get(params.fileId);
    if (!file) throw new HttpError(404, "Ficheiro não encontrado.");
    sendBytes(res, 200, file.bytes, file.mime);
  };
  router.add("GET", "/api/work/files/:fileId", fileBytes);
  router.add("GET", "/api/work/files/:fileId/preview/:page", ({ res, store, params }) => {
    const file = store.workFiles.get(params.fileId);
    if (!file) throw new HttpError(404, "Ficheiro não encontrado.");
    // A PDF is its own preview.
    if (params.page === "pdf" && file.mime === "application/pdf") return sendBytes(res, 200, file.bytes, file.mime);
    throw new HttpError(404, "Este ficheiro não tem pré-visualização.");
  });

  router.add("POST", "/api/work/files/:fileId/biblioteca", ({ res, store, params }) => {
    const file = store.workFiles.get(params.fileId);
    if (!file) throw new HttpError(404, "Ficheiro não encontrado.");
    file.naBiblioteca = true;
    sendJson(res, 200, { ok: true, documentId: `doc-${file.id}` });
  });

  router.add("GET", "/api/work/preferences", ({ res, store }) => sendJson(res, 200, store.preferences));

  router.add("PATCH", "/api/work/preferences", ({ res, store, body }) => {
    const prefs = store.preferences;
    if (body?.modoAprovacao === "automatico" || body?.modoAprovacao === "manual")
      prefs.modoAprovacao = body.modoAprovacao;
    else if (body?.planoAntes === "perguntar" || body?.planoAntes === "automatico") prefs.planoAntes = body.planoAntes;
    else if (typeof body?.notificar === "boolean") prefs.notificar = body.notificar;
    else if (typeof body?.removerSite === "string")
      prefs.sites = prefs.sites.filter((site) => site.origem !== body.removerSite);
    else if (typeof body?.removerFerramenta === "object" && body.removerFerramenta !== null) {
      const { servidor, ferramenta } = body.removerFerramenta;
      prefs.ferramentas = prefs.ferramentas.filter(
        (tool) => tool.servidor !== servidor || tool.ferramenta !== ferramenta,
      );
    } else throw new HttpError(400, "Preferência desconhecida.");
    sendJson(res, 200, prefs);
  });

  router.add("GET", "/api/work/conectores", ({ res }) => sendJson(res, 200, { conectores: connectors }));

  router.add("GET", "/api/work/processor", ({ res, query }) => {
    const processor = processors[query.get("brand") ?? ""];
    if (!processor) throw new HttpError(404, "Marca desconhecida.");
    sendJson(res, 200, { processor });
  });

  router.add("GET", "/api/work/schedules", ({ res, store }) =>
    sendJson(res, 200, {
      agendamentos: [...store.schedules.values()].map(publicSchedule),
      limites: scheduleLimits,
    }),
  );

  router.add("POST", "/api/work/schedules", ({ res, store, body }) =>
    sendJson(res, 200, { agendamento: publicSchedule(createSchedule(store, body)) }),
  );

  router.add("PATCH", "/api/work/schedules/:id", ({ res, store, params, body }) =>
    sendJson(res, 200, { agendamento: publicSchedule(updateSchedule(store, params.id, body)) }),
  );

  router.add("DELETE", "/api/work/schedules/:id", ({ res, store, params }) => {
    if (!store.schedules.delete(params.id)) throw new HttpError(404, "Agendamento não encontrado.");
    sendEmpty(res);
  });

  router.add("POST", "/api/work/schedules/:id/run", ({ res, store, params, body }) =>
    sendJson(res, 200, { execucao: publicRun(runScheduleNow(store, params.id, body?.requestId)) }),
  );

  router.add("GET", "/api/work/schedules/:id/runs", ({ res, store, params, query }) => {
    const found = findSchedule(store, params.id);
    const start = Number(query.get("cursor") ?? "0");
    if (!Number.isInteger(start) || start < 0) throw new HttpError(400, "Cursor inválido.");
    sendJson(res, 200, {
      execucoes: found.execucoes.slice(start, start + 20).map(publicRun),
      nextCursor: start + 20 < found.execucoes.length ? String(start + 20) : null,
    });
  });

  router.add("GET", "/api/work/tasks/:taskId/ao-vivo", (ctx) => {
    const found = task(ctx.store, ctx.params.taskId);
    const stream = openEventStream(ctx);
    stream.send({
      t: "estado",
      estado: {
        controlador: found.script?.controlador ?? "agente",
        ate: 0,
        pedido: null,
        sitePendente: null,
        sessaoOferecida: [],
        pagina: found.url,
      },
    });
    for (let i = 0; i < 2; i++) {
      stream.send({ t: "frame", jpeg: tinyJpeg.toString("base64"), w: 1, h: 1, vw: 1280, vh: 800, tapado: false });
    }
    if (terminalStatuses.has(found.status)) {
      stream.send({ t: "fim" });
      stream.end();
      return;
    }
    const stop = listenToTask(ctx.store, found.id, (change) => {
      // Who controls the browser changes while the stream is open.
      if (change.kind === "live") stream.send({ t: "estado", estado: change.estado });
      if (change.kind !== "end") return;
      stream.send({ t: "fim" });
      stream.end();
    });
    stream.onClose(stop);
  });

  router.add("POST", "/api/work/tasks/:taskId/ao-vivo", ({ res, store, params, body }) => {
    const found = task(store, params.taskId);
    const tipo = body?.tipo;
    const estado = {
      controlador: "agente",
      ate: 0,
      pedido: null,
      sitePendente: null,
      sessaoOferecida: [],
      pagina: found.url,
    };
    if (tipo === "assumir") estado.controlador = "utilizador";
    else if (tipo === "entrada") {
      if (!Array.isArray(body.eventos) || body.eventos.length > 40) throw new HttpError(400, "Entrada inválida.");
      estado.controlador = "utilizador";
    } else if (tipo === "guardar-sessao") {
      requireText(body.origem, "Falta a origem.");
      if (body.guardar === true) {
        const id = store.id("ss");
        store.savedSessions.set(id, { id, origin: body.origem, enabled: true, updatedAt: store.now() });
      }
    } else if (tipo !== "devolver" && tipo !== "autorizar-site") {
      throw new HttpError(400, "Comando desconhecido.");
    }
    if (found.script) commandScriptedTask(store, found, body, estado);
    sendJson(res, 200, { estado });
  });

  router.add("GET", "/api/work/tasks/:taskId/replay", ({ res, store, params }) => {
    const found = task(store, params.taskId);
    if (found.script) return sendJson(res, 200, { keyframes: found.script.keyframes });
    if (!terminalStatuses.has(found.status)) throw new HttpError(404, "Ainda não há repetição.");
    sendJson(res, 200, { keyframes: [{ seq: 1, at: store.sessions.get(found.sessionId).atualizadaEm, label: "Fim" }] });
  });

  router.add("GET", "/api/work/tasks/:taskId/replay/:n", ({ res, store, params }) => {
    const found = task(store, params.taskId);
    if (found.script) {
      if (!found.script.keyframes.some((frame) => String(frame.seq) === params.n))
        throw new HttpError(404, "Imagem não encontrada.");
      return sendBytes(res, 200, scriptJpeg, "image/jpeg");
    }
    if (!terminalStatuses.has(found.status) || params.n !== "1") throw new HttpError(404, "Imagem não encontrada.");
    sendBytes(res, 200, tinyJpeg, "image/jpeg");
  });

  router.add("GET", "/api/work/saved-sessions", ({ res, store }) =>
    sendJson(res, 200, { sessions: [...store.savedSessions.values()] }),
  );

  router.add("PATCH", "/api/work/saved-sessions/:id", ({ res, store, params, body }) => {
    const found = store.savedSessions.get(params.id);
    if (!found) throw new HttpError(404, "Sessão guardada não encontrada.");
    if (typeof body?.enabled !== "boolean") throw new HttpError(400, "Indica se a sessão fica ativa.");
    found.enabled = body.enabled;
    found.updatedAt = store.now();
    sendEmpty(res);
  });

  router.add("DELETE", "/api/work/saved-sessions/:id", ({ res, store, params }) => {
    if (!store.savedSessions.delete(params.id)) throw new HttpError(404, "Sessão guardada não encontrada.");
    sendEmpty(res);
  });
}
