// Model turns that drive a local task-browser run (the web side's agent reaches the service only at
// POST /api/code/turn). A task's steps are queued as ordinary scripted turns; a `work_act` call may name its
// target by the element's label, { "label": "Nome" }, which is turned into that element's id in the latest
// observation the turn's request carries, so a script does not depend on the page's element order.
//
// POST /__standin/taskbrowser/turns takes a short step list:
//   {"observe": true} · {"scroll": "down"|"up"} · {"back": true} · {"fill": label, "value": text} ·
//   {"click": label} · {"text": answer}; each step may carry "reason".

import { HttpError } from "../lib/http.mjs";
import { scriptTurns } from "./code.mjs";

const reasonOf = (step, fallback) => (typeof step.reason === "string" ? step.reason : fallback);

/** One scripted turn per step. */
export function taskTurns(steps) {
  if (!Array.isArray(steps) || steps.length === 0)
    throw new HttpError(400, "Os passos da tarefa têm de ser uma lista.");
  return steps.map((step) => {
    if (typeof step !== "object" || step === null) throw new HttpError(400, "Cada passo tem de ser um objeto.");
    if (typeof step.text === "string") return { text: step.text };
    if (step.observe === true) return { toolCalls: [{ name: "work_observe", arguments: {} }] };
    if (step.back === true) return { toolCalls: [{ name: "work_back", arguments: {} }] };
    if (step.scroll === "down" || step.scroll === "up") {
      return { toolCalls: [{ name: "work_scroll", arguments: { direction: step.scroll } }] };
    }
    if (typeof step.fill === "string") {
      const value = typeof step.value === "string" ? step.value : "";
      const args = {
        action: "fill",
        target: { label: step.fill },
        value,
        reason: reasonOf(step, "Preenche o campo pedido."),
      };
      return { toolCalls: [{ name: "work_act", arguments: args }] };
    }
    if (typeof step.click === "string") {
      const args = { action: "click", target: { label: step.click }, reason: reasonOf(step, "Avança na tarefa.") };
      return { toolCalls: [{ name: "work_act", arguments: args }] };
    }
    throw new HttpError(400, "Passo desconhecido.");
  });
}

export function register(router) {
  router.add(
    "POST",
    "/__standin/taskbrowser/turns",
    ({ res, store, body }) => {
      scriptTurns(store, taskTurns(body));
      res.writeHead(204);
      res.end();
    },
    { auth: false },
  );
}
