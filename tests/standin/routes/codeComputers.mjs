// Vorn Code computer presence: the desktop announces itself and the projects it offers, and replies to the open
// requests that other devices left for it. The second device is scripted under /__standin/code/computers:
//   POST .../requests {projectId, clientSessionId?, resume?, computerId?, repeat?, lostReplies?} opens a session on
//     a computer (the one announced last by default). The request is listed in every announcement until a reply
//     arrives, then `repeat` times more (the desktop must answer it again, the same way); the first `lostReplies`
//     replies are refused with 503, as if lost.
//   POST .../script {computerIdPrefix?, outOfOrder?} names new computers with the prefix; with outOfOrder each
//     announcement lists the waiting requests in the reverse order of the one before.
//   GET  /__standin/code/computers lists every computer with its projects and requests and the replies they got.

import { randomUUID } from "node:crypto";
import { HttpError, sendJson } from "../lib/http.mjs";
import { reachable, remoteState } from "./codeSessions.mjs";

const isRecord = (value) => typeof value === "object" && value !== null && !Array.isArray(value);
const isText = (value) => typeof value === "string" && value !== "";
const maxProjects = 50;
const maxReplyError = 300;

function validProjects(projects) {
  return (
    Array.isArray(projects) &&
    projects.length <= maxProjects &&
    projects.every((p) => isRecord(p) && isText(p.id) && isText(p.path) && typeof p.name === "string")
  );
}

/** The requests an announcement lists: those without a reply, and answered ones still to be repeated. */
function waiting(computer) {
  return computer.requests.filter((r) => r.replies.length === 0 || r.listedAfterReply < r.repeat);
}

function announce({ res, body, store }) {
  const state = remoteState(store);
  if (!isRecord(body) || !isText(body.name) || !isText(body.platform) || !isText(body.clientId)) {
    throw new HttpError(400, "O computador precisa de nome, plataforma e clientId.");
  }
  if (!validProjects(body.projects)) throw new HttpError(400, "Os projetos são uma lista de até 50 {id, path, name}.");
  let computer = [...state.computers.values()].find((c) => c.clientId === body.clientId);
  if (!computer) {
    computer = {
      id: `${state.computerIdPrefix}${randomUUID()}`,
      clientId: body.clientId,
      requests: [],
      announcements: 0,
    };
    state.computers.set(computer.id, computer);
  }
  Object.assign(computer, { name: body.name, platform: body.platform, projects: structuredClone(body.projects) });
  computer.announcements += 1;
  state.lastComputer = computer.id;
  let listed = waiting(computer);
  for (const request of listed) if (request.replies.length > 0) request.listedAfterReply += 1;
  if (state.outOfOrder && computer.announcements % 2 === 0) listed = [...listed].reverse();
  sendJson(res, 200, {
    id: computer.id,
    requests: listed.map(({ id, projectId, clientSessionId, resume }) => ({ id, projectId, clientSessionId, resume })),
  });
}

function reply({ res, body, store, params }) {
  const computer = remoteState(store).computers.get(params.id);
  if (!computer) throw new HttpError(404, "Computador desconhecido.");
  if (!isRecord(body) || !isText(body.requestId)) throw new HttpError(400, "Falta o requestId.");
  const hasSession = isText(body.sessionId);
  const hasError = typeof body.error === "string" && body.error !== "" && body.error.length <= maxReplyError;
  if (hasSession === hasError) throw new HttpError(400, "A resposta leva sessionId ou error (até 300 caracteres).");
  const request = computer.requests.find((r) => r.id === body.requestId);
  if (!request) throw new HttpError(404, "Pedido desconhecido.");
  if (request.lostReplies > 0) {
    request.lostReplies -= 1;
    throw new HttpError(503, "Resposta perdida.");
  }
  request.replies.push(hasSession ? { sessionId: body.sessionId } : { error: body.error });
  sendJson(res, 200, { ok: true });
}

/** A request of the second device to open (or resume) a session on a computer. */
export function openRequest(store, body) {
  const state = remoteState(store);
  const spec = isRecord(body) ? body : {};
  const computer = state.computers.get(isText(spec.computerId) ? spec.computerId : state.lastComputer);
  if (!computer) throw new HttpError(404, "Nenhum computador ligado.");
  if (!isText(spec.projectId)) throw new HttpError(400, "O pedido precisa de um projectId.");
  const count = (key) => {
    const value = spec[key] ?? 0;
    if (!Number.isInteger(value) || value < 0) throw new HttpError(400, `${key} é um inteiro não negativo.`);
    return value;
  };
  const request = {
    id: `req_${randomUUID()}`,
    projectId: spec.projectId,
    clientSessionId: isText(spec.clientSessionId) ? spec.clientSessionId : randomUUID(),
    resume: spec.resume === true,
    repeat: count("repeat"),
    lostReplies: count("lostReplies"),
    listedAfterReply: 0,
    replies: [],
  };
  computer.requests.push(request);
  return { requestId: request.id, computerId: computer.id, clientSessionId: request.clientSessionId };
}

export function computers(store) {
  return {
    computers: [...remoteState(store).computers.values()].map((c) => ({
      id: c.id,
      clientId: c.clientId,
      name: c.name,
      platform: c.platform,
      projects: structuredClone(c.projects),
      announcements: c.announcements,
      requests: c.requests.map(({ id, projectId, clientSessionId, resume, replies }) => ({
        id,
        projectId,
        clientSessionId,
        resume,
        replies: structuredClone(replies),
      })),
    })),
  };
}

export function register(router) {
  const control = (method, path, handler) =>
    router.add(method, `/__standin/code/computers${path}`, handler, { auth: false });
  control("GET", "", ({ res, store }) => sendJson(res, 200, computers(store)));
  control("POST", "/requests", ({ res, store, body }) => sendJson(res, 200, openRequest(store, body)));
  control("POST", "/script", ({ res, store, body }) => {
    const state = remoteState(store);
    if (!isRecord(body)) throw new HttpError(400, "O guião é um objeto.");
    if (body.computerIdPrefix !== undefined) {
      if (typeof body.computerIdPrefix !== "string") throw new HttpError(400, "O prefixo é um texto.");
      state.computerIdPrefix = body.computerIdPrefix;
    }
    if (body.outOfOrder !== undefined) state.outOfOrder = body.outOfOrder === true;
    sendJson(res, 200, { computerIdPrefix: state.computerIdPrefix, outOfOrder: state.outOfOrder });
  });
  router.add("POST", "/api/code/computers", reachable(announce));
  router.add("PATCH", "/api/code/computers/:id", reachable(reply));
}
