// The life of a task run by the service, scripted so that tests are deterministic: a new task takes its first
// steps at once and stops at one approval; the decision finishes it.

import { HttpError } from "./http.mjs";

export const terminalStatuses = new Set(["done", "stopped", "failed"]);

function notify(store, taskId, change) {
  for (const listener of store.taskListeners.get(taskId) ?? []) listener(change);
}

export function listenToTask(store, taskId, listener) {
  const set = store.taskListeners.get(taskId) ?? new Set();
  set.add(listener);
  store.taskListeners.set(taskId, set);
  return () => set.delete(listener);
}

export function addEvent(store, task, fields) {
  const session = store.sessions.get(task.sessionId);
  const event = { seq: session.eventos.length + 1, em: store.now(), ...fields };
  session.eventos.push(event);
  session.atualizadaEm = event.em;
  notify(store, task.id, { kind: "event", event });
  return event;
}

function setStatus(store, task, status) {
  task.status = status;
  store.sessions.get(task.sessionId).estado = status;
  addEvent(store, task, { tipo: "estado", estado: status });
  if (terminalStatuses.has(status)) notify(store, task.id, { kind: "end" });
}

function hostOf(url) {
  try {
    return new URL(url).host;
  } catch {
    return "";
  }
}

export function createTask(store, body, conversationId) {
  const taskId = store.id("t");
  const sessionId = store.id("s");
  const url = typeof body.url === "string" ? body.url : "";
  const task = {
    id: taskId,
    sessionId,
    status: "running",
    goal: body.goal,
    url,
    sites: Array.isArray(body.sites) ? body.sites.filter((site) => typeof site === "string") : [],
    steps: [],
    result: "",
    error: "",
    tokens: 0,
    screenshot: null,
    pending: null,
    question: null,
    controlo: null,
    conectores: [],
    conectoresPedidos: Array.isArray(body.conectores) ? body.conectores : null,
    agendamento: null,
    anexos: [],
    approvalMode: body.approvalMode === "automatico" ? "automatico" : "manual",
    brand: typeof body.brand === "string" ? body.brand : "orvan",
    pausa: false,
    retomada: false,
    processor: null,
    conversationId,
    requestId: body.requestId,
  };
  store.tasks.set(taskId, task);
  store.sessions.set(sessionId, {
    id: sessionId,
    titulo: body.goal,
    estado: "running",
    motivo: null,
    atualizadaEm: store.now(),
    execucoes: 1,
    conversationId,
    taskId,
    modoAprovacao: task.approvalMode,
    eventos: [],
  });
  addEvent(store, task, { tipo: "estado", estado: "running" });
  addEvent(store, task, { tipo: "passo", texto: url ? `A abrir ${hostOf(url)}` : "A preparar a tarefa" });
  task.steps.push("Abrir o site");
  const pending = {
    id: store.id("p"),
    action: "click",
    label: "Enviar o formulário",
    site: hostOf(url),
    value: "",
    detail: "",
    classe: "escrita",
    risk: "normal",
    riskReasons: [],
    pausada: false,
    highlight: null,
  };
  task.pending = pending;
  task.status = "approval";
  store.sessions.get(sessionId).estado = "approval";
  addEvent(store, task, { tipo: "aprovacao", aprovacao: pending });
  return task;
}

export function decideTask(store, task, { action, ticket, sempre }) {
  if (!["approve", "deny", "stop"].includes(action)) throw new HttpError(400, "Ação desconhecida.");
  if (terminalStatuses.has(task.status)) throw new HttpError(409, "A tarefa já terminou.");
  if (action === "stop") {
    task.pending = null;
    task.result = "Tarefa parada.";
    setStatus(store, task, "stopped");
    return;
  }
  if (!task.pending || ticket !== task.pending.id) throw new HttpError(409, "Aprovação inválida ou já utilizada.");
  const site = task.pending.site;
  task.pending = null;
  if (sempre === true && site) {
    const origem = `https://${site}`;
    if (!store.preferences.sites.some((entry) => entry.origem === origem)) store.preferences.sites.push({ origem });
  }
  if (action === "deny") {
    addEvent(store, task, { tipo: "passo", texto: "Passo recusado pelo utilizador." });
    task.result = "Terminei sem enviar o formulário.";
  } else {
    addEvent(store, task, { tipo: "passo", texto: "Formulário enviado." });
    task.result = "O formulário foi enviado.";
  }
  task.steps.push("Concluir");
  addEvent(store, task, { tipo: "mensagem", autor: "agente", texto: task.result, final: true });
  const fileId = store.id("wf");
  store.workFiles.set(fileId, {
    id: fileId,
    sessaoId: task.sessionId,
    tarefa: task.id,
    nome: "resultado.md",
    mime: "text/markdown",
    tamanho: Buffer.byteLength(task.result),
    sha256: "",
    origem: "agente",
    criadoEm: store.now(),
    url: `/api/work/files/${fileId}`,
    previa: { pdf: false, paginas: [] },
    naBiblioteca: false,
    bytes: Buffer.from(task.result),
  });
  addEvent(store, task, { tipo: "ficheiro", ficheiroId: fileId, nome: "resultado.md" });
  setStatus(store, task, "done");
}
