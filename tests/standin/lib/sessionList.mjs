// The task-session list of the tasks dialog: its filters, its cursor pages, the audit of one session, and the
// tests' switches: many seeded sessions, and one page (by filter and cursor) that waits or fails.

import { HttpError } from "./http.mjs";

export const SESSION_PAGE_SIZE = 20;

/** The `filtro` values and the session states each one lists; "todas" lists every state. */
export const sessionFilterStates = {
  a_decorrer: new Set(["queued", "running"]),
  a_espera: new Set(["approval", "question", "a_espera"]),
  concluidas: new Set(["done", "stopped", "failed", "error", "interrupted"]),
};

const seedStates = ["done", "running", "approval", "a_espera", "queued", "error", "stopped", "interrupted"];

// The page switches belong to one store, so that a reset of the stand-in drops them too.
const pageSwitches = new WeakMap();

function switchesOf(store) {
  let list = pageSwitches.get(store);
  if (!list) {
    list = [];
    pageSwitches.set(store, list);
  }
  return list;
}

/** One page of sessions, newest change first; `cursor` is the offset as text. */
export function sessionPage(store, filtro, cursor) {
  const name = filtro ?? "todas";
  if (name !== "todas" && !Object.hasOwn(sessionFilterStates, name)) throw new HttpError(400, "Filtro desconhecido.");
  if (cursor !== null && !/^\d{1,9}$/.test(cursor)) throw new HttpError(400, "Cursor inválido.");
  const start = cursor === null ? 0 : Number(cursor);
  let items = [...store.sessions.values()].sort((a, b) => b.atualizadaEm.localeCompare(a.atualizadaEm));
  if (name !== "todas") items = items.filter((entry) => sessionFilterStates[name].has(entry.estado));
  const end = start + SESSION_PAGE_SIZE;
  return { sessoes: items.slice(start, end), nextCursor: end < items.length ? String(end) : null };
}

/**
 * Seeds `count` finished and running sessions, one minute apart, the newest a minute ago; every fifth has no
 * conversation and every seventh ran three times. Answers their ids, newest first.
 */
export function seedSessions(store, count, now = Date.now()) {
  if (!Number.isInteger(count) || count < 1 || count > 5000) throw new HttpError(400, "Indica entre 1 e 5000 sessões.");
  const ids = [];
  for (let i = 0; i < count; i++) {
    const id = store.id("s");
    const atualizadaEm = new Date(now - (i + 1) * 60_000).toISOString();
    const estado = seedStates[i % seedStates.length];
    store.sessions.set(id, {
      id,
      titulo: `Tarefa semeada ${i + 1}`,
      estado,
      motivo: estado === "a_espera" ? "pergunta" : null,
      atualizadaEm,
      execucoes: i % 7 === 0 ? 3 : 1,
      conversationId: i % 5 === 4 ? null : store.id("c"),
      taskId: null,
      modoAprovacao: "manual",
      eventos: [{ seq: 1, em: atualizadaEm, tipo: "passo", texto: `Passo da tarefa ${i + 1}` }],
    });
    ids.push(id);
  }
  return ids;
}

/** A switch for the next request of one page: it waits `delayMs`, then fails with `status` when given. */
export function addPageSwitch(store, spec) {
  const filtro = spec?.filtro ?? "todas";
  const cursor = spec?.cursor ?? null;
  if (cursor !== null && typeof cursor !== "string") throw new HttpError(400, "O cursor é um texto.");
  const delayMs = spec?.delayMs ?? 0;
  if (!Number.isInteger(delayMs) || delayMs < 0 || delayMs > 60_000)
    throw new HttpError(400, "A espera é um número de milissegundos até 60000.");
  const status = spec?.status;
  if (status !== undefined && (!Number.isInteger(status) || status < 400 || status > 599))
    throw new HttpError(400, "O estado de falha está entre 400 e 599.");
  switchesOf(store).push({ filtro, cursor, delayMs, status });
}

/** Takes the switch of this page, if one is set. */
export function takePageSwitch(store, filtro, cursor) {
  const list = switchesOf(store);
  const at = list.findIndex((entry) => entry.filtro === (filtro ?? "todas") && entry.cursor === cursor);
  return at < 0 ? null : list.splice(at, 1)[0];
}

const decisions = { aprovada: "approve", recusada: "deny", escalada: "escalate", expirada: "expired" };

/** The audit log of a session, made from its events. */
export function auditEntries(session) {
  const entradas = [];
  for (const event of session.eventos) {
    if (event.tipo === "passo") entradas.push({ kind: "observe", at: event.em, text: event.texto ?? "" });
    else if (event.tipo === "aprovacao" && event.fase === "decidida") {
      entradas.push({
        kind: "decision",
        at: event.em,
        decision: decisions[event.decisao] ?? event.decisao,
        by: event.por === "humano" ? "utilizador" : event.por,
        text: event.resumo ?? "",
      });
    } else if (event.tipo === "aprovacao") {
      const pending = event.aprovacao ?? {};
      entradas.push({ kind: "propose", at: event.em, action: pending.action ?? "click", text: pending.label ?? "" });
    } else if (event.tipo === "estado" && ["done", "stopped", "failed"].includes(event.estado)) {
      entradas.push({ kind: "end", at: event.em });
    }
  }
  return entradas;
}
