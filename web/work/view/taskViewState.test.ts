import { describe, expect, it } from "vitest";
import { initialTaskViewState, taskViewReducer, type TaskViewAction, type TaskViewState } from "./taskViewState";

const plan = (content: string) => [{ content, status: "in_progress" }];
const detail = (tarefa: string, plano: unknown[], eventos: unknown[] = []) => ({
  sessao: { id: "s1", tarefa, plano },
  eventos,
});

function run(actions: TaskViewAction[]): TaskViewState {
  return actions.reduce(taskViewReducer, initialTaskViewState("t1"));
}

describe("taskViewReducer", () => {
  it("ignores a task record of another task and an invalid one, and clears the offline notice on a valid one", () => {
    const state = run([
      { type: "falhaLeitura" },
      { type: "tarefa", raw: { id: "t2", status: "running" }, clearError: true },
      { type: "tarefa", raw: "lixo", clearError: true },
    ]);
    expect(state.task).toBeNull();
    expect(state.disconnected).toBe(true);
    const read = taskViewReducer(state, { type: "tarefa", raw: { id: "t1", status: "running" }, clearError: true });
    expect(read.task?.status).toBe("running");
    expect(read.disconnected).toBe(false);
  });

  it.each<[string, TaskViewAction[], string[]]>([
    [
      "a full load takes this task's plan, even empty",
      [
        { type: "eventos", raw: [{ seq: 1, tipo: "plano", em: "", itens: plan("Abrir") }] },
        { type: "sessao", raw: detail("t1", []), read: "completa", withEvents: true },
      ],
      [],
    ],
    [
      "an incremental read keeps the plan when the session's is empty",
      [
        { type: "eventos", raw: [{ seq: 1, tipo: "plano", em: "", itens: plan("Abrir") }] },
        { type: "sessao", raw: detail("t1", []), read: "incremental", withEvents: true },
      ],
      ["Abrir"],
    ],
    [
      "another task's session plan is not taken",
      [{ type: "sessao", raw: detail("t0", plan("Outra")), read: "completa", withEvents: true }],
      [],
    ],
    [
      "a newer plan event replaces the session's plan",
      [
        { type: "sessao", raw: detail("t1", plan("Abrir")), read: "completa", withEvents: true },
        { type: "eventos", raw: [{ seq: 4, tipo: "plano", em: "", itens: plan("Enviar") }] },
      ],
      ["Enviar"],
    ],
  ])("%s", (_name, actions, expected) => {
    expect(run(actions).plan.map((item) => item.content)).toEqual(expected);
  });

  it("merges a session's events only when asked to, once each", () => {
    const events = [{ seq: 1, tipo: "passo", em: "", texto: "a" }];
    const without = run([{ type: "sessao", raw: detail("t1", [], events), read: "incremental", withEvents: false }]);
    expect(without.session?.id).toBe("s1");
    expect(without.log.events).toEqual([]);
    const twice = run([
      { type: "sessao", raw: detail("t1", [], events), read: "completa", withEvents: true },
      { type: "eventos", raw: events },
    ]);
    expect(twice.log.events).toHaveLength(1);
  });
});
