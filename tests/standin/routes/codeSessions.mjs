// Vorn Code session mirrors: registration, numbered updates, the commands other devices leave for a session and
// their acknowledgement. Tests queue remote commands through POST /__standin/code/sessions/commands (by the
// service's session id or by the desktop's client session id), act as the second device through
// POST /__standin/code/sessions/device (message, approve, deny, stop; an approval without an id is the one
// pending), read every session with its updates through GET /__standin/code/sessions, and take the network
// away from the desktop's mirrors and presence through POST /__standin/code/network {gone}.

import { randomUUID } from "node:crypto";
import { HttpError, sendJson } from "../lib/http.mjs";

const states = new WeakMap();

function sessionsOf(store) {
  let state = states.get(store);
  if (!state) {
    state = {
      sessions: new Map(),
      archived: [],
      networkGone: false,
      sessionIdPrefix: "cs_",
      computers: new Map(),
      computerIdPrefix: "pc_",
      outOfOrder: false,
    };
    states.set(store, state);
  }
  return state;
}

/** The remote-control state of one store, shared with the computers' routes. */
export const remoteState = sessionsOf;

/** The handler, unless the network is gone: then the connection drops as a lost network's would. */
export function reachable(handler) {
  return (ctx) => {
    if (sessionsOf(ctx.store).networkGone) {
      ctx.res.socket?.destroy();
      return undefined;
    }
    return handler(ctx);
  };
}

const isRecord = (value) => typeof value === "object" && value !== null && !Array.isArray(value);
const mirrorStatuses = new Set(["idle", "thinking", "awaiting-approval", "error", "done"]);

function findSession(store, id) {
  const session = sessionsOf(store).sessions.get(id);
  if (!session || session.deleted) throw new HttpError(404, "Sessão não encontrada.");
  return session;
}

function registerSession(ctx) {
  const { res, body, store } = ctx;
  if (!isRecord(body) || typeof body.cwd !== "string" || body.cwd === "") {
    throw new HttpError(400, "A sessão precisa de uma pasta.");
  }
  const state = sessionsOf(store);
  if (body.archived === true) {
    state.archived.push(structuredClone(body));
    sendJson(res, 200, { ok: true });
    return;
  }
  const client = typeof body.clientSessionId === "string" ? body.clientSessionId : null;
  const known =
    client !== null ? [...state.sessions.values()].find((s) => s.clientSessionId === client && !s.deleted) : null;
  if (known) {
    known.registration = structuredClone(body);
    sendJson(res, 200, { id: known.id, resumed: true });
    return;
  }
  const session = {
    id: `${state.sessionIdPrefix}${randomUUID()}`,
    clientSessionId: client,
    registration: structuredClone(body),
    updates: [],
    updateIds: new Set(),
    commands: [],
    acknowledged: [],
    deleted: false,
  };
  state.sessions.set(session.id, session);
  sendJson(res, 200, { id: session.id, resumed: false });
}

function addUpdate({ res, body, store, params }) {
  const session = findSession(store, params.id);
  if (!isRecord(body) || typeof body.updateId !== "string") throw new HttpError(400, "Falta o updateId.");
  if (body.status !== undefined && !mirrorStatuses.has(body.status)) throw new HttpError(400, "Estado inválido.");
  if (body.events !== undefined && !Array.isArray(body.events)) throw new HttpError(400, "Os eventos são uma lista.");
  // A repeated delivery of the same update is dropped.
  if (!session.updateIds.has(body.updateId)) {
    session.updateIds.add(body.updateId);
    session.updates.push(structuredClone(body));
  }
  sendJson(res, 200, { ok: true });
}

function listCommands({ res, store, params }) {
  const session = findSession(store, params.id);
  sendJson(res, 200, { commands: session.commands.map((command) => structuredClone(command)) });
}

function acknowledge({ res, body, store, params }) {
  const session = findSession(store, params.id);
  if (!isRecord(body) || !Array.isArray(body.ids) || body.ids.some((id) => typeof id !== "string")) {
    throw new HttpError(400, "Os ids são uma lista de textos.");
  }
  if (body.ids.length > 100) throw new HttpError(400, "No máximo 100 ids de cada vez.");
  const ids = new Set(body.ids);
  session.acknowledged.push(...body.ids);
  session.commands = session.commands.filter((command) => !ids.has(command.id));
  sendJson(res, 200, { ok: true });
}

function remove({ res, store, params }) {
  const session = findSession(store, params.id);
  session.deleted = true;
  res.writeHead(204);
  res.end();
}

/** Queues commands for the session with `sessionId`, or the live one of `clientSessionId`. */
export function queueRemoteCommands(store, { sessionId, clientSessionId, commands }) {
  if (!Array.isArray(commands) || commands.some((command) => !isRecord(command))) {
    throw new HttpError(400, "Os comandos são uma lista de objetos.");
  }
  const sessions = [...sessionsOf(store).sessions.values()].filter((s) => !s.deleted);
  const session = sessions.find(
    (s) => s.id === sessionId || (clientSessionId && s.clientSessionId === clientSessionId),
  );
  if (!session) throw new HttpError(404, "Sessão não encontrada.");
  // Tests may send commands without an id, or with a repeated one, on purpose.
  session.commands.push(...commands.map((command) => ({ id: `cmd_${randomUUID()}`, ...command })));
  return session.id;
}

const deviceActions = new Set(["message", "approve", "deny", "stop"]);

/** What the latest updates of a session say of it. */
function latest(session, key) {
  for (let i = session.updates.length - 1; i >= 0; i--) {
    if (key in session.updates[i]) return session.updates[i][key];
  }
  return undefined;
}

/** The second device acts on a session: one command, an approval without an id meaning the pending one. */
export function deviceAction(store, body) {
  const { sessionId, clientSessionId, action } = isRecord(body) ? body : {};
  if (!deviceActions.has(action)) throw new HttpError(400, "A ação é message, approve, deny ou stop.");
  const session = [...sessionsOf(store).sessions.values()].find(
    (s) => !s.deleted && (s.id === sessionId || (clientSessionId && s.clientSessionId === clientSessionId)),
  );
  if (!session) throw new HttpError(404, "Sessão não encontrada.");
  const command = { id: `cmd_${randomUUID()}`, kind: action };
  if (action === "message") {
    if (typeof body.text !== "string" || body.text === "") throw new HttpError(400, "A mensagem precisa de texto.");
    command.text = body.text;
  }
  if (action === "approve" || action === "deny") {
    const pending = latest(session, "pending");
    const approvalId = typeof body.approvalId === "string" ? body.approvalId : pending?.id;
    if (typeof approvalId !== "string") throw new HttpError(409, "Nada espera aprovação.");
    command.approvalId = approvalId;
  }
  session.commands.push(command);
  return { sessionId: session.id, command };
}

/** Every session with its registration, its updates and what it acknowledged. */
export function mirrorSessions(store) {
  const state = sessionsOf(store);
  return {
    sessions: [...state.sessions.values()].map((s) => ({
      id: s.id,
      clientSessionId: s.clientSessionId,
      registration: structuredClone(s.registration),
      updates: structuredClone(s.updates),
      status: latest(s, "status") ?? null,
      pending: structuredClone(latest(s, "pending") ?? null),
      pendingCommands: structuredClone(s.commands),
      acknowledged: [...s.acknowledged],
      deleted: s.deleted,
    })),
    archived: structuredClone(state.archived),
  };
}

export function register(router) {
  router.add(
    "POST",
    "/__standin/code/sessions/commands",
    ({ res, store, body }) => {
      const id = queueRemoteCommands(store, isRecord(body) ? body : {});
      sendJson(res, 200, { sessionId: id });
    },
    { auth: false },
  );
  router.add("GET", "/__standin/code/sessions", ({ res, store }) => sendJson(res, 200, mirrorSessions(store)), {
    auth: false,
  });
  const device = ({ res, store, body }) => sendJson(res, 200, deviceAction(store, body));
  router.add("POST", "/__standin/code/sessions/device", device, { auth: false });
  router.add(
    "POST",
    "/__standin/code/network",
    ({ res, store, body }) => {
      if (typeof body?.gone !== "boolean") throw new HttpError(400, "Diz se a rede está em baixo (gone).");
      sessionsOf(store).networkGone = body.gone;
      sendJson(res, 200, { gone: body.gone });
    },
    { auth: false },
  );
  router.add(
    "POST",
    "/__standin/code/sessions/script",
    ({ res, store, body }) => {
      if (typeof body?.sessionIdPrefix !== "string") throw new HttpError(400, "Falta o prefixo dos ids.");
      sessionsOf(store).sessionIdPrefix = body.sessionIdPrefix;
      sendJson(res, 200, { sessionIdPrefix: body.sessionIdPrefix });
    },
    { auth: false },
  );
  router.add("POST", "/api/code/sessions", reachable(registerSession));
  router.add("POST", "/api/code/sessions/:id/events", reachable(addUpdate));
  router.add("GET", "/api/code/sessions/:id/commands", reachable(listCommands));
  router.add("PATCH", "/api/code/sessions/:id/commands", reachable(acknowledge));
  router.add("DELETE", "/api/code/sessions/:id", reachable(remove));
}
