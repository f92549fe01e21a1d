import { describe, expect, it } from "vitest";
import type { LiveState, WorkTask, WorkTaskSession } from "../records";
import { readWorkTask, readWorkTaskSession } from "../taskValidators";
import { deriveTaskView, type TaskView } from "./deriveTaskView";
import { emptyEventLog, mergeEvents } from "./mergeEvents";

const ev = (seq: number, tipo: string, fields: Record<string, unknown> = {}) => ({ seq, tipo, em: "", ...fields });

describe("mergeEvents", () => {
  it("keeps this task's new events in order, once each, and follows every seq", () => {
    let log = mergeEvents(emptyEventLog, [ev(3, "passo"), ev(1, "passo"), ev(2, "passo", { tarefa: "outra" })], "t1");
    log = mergeEvents(log, [ev(3, "passo"), ev(1, "passo"), ev(5, "passo", { tarefa: "t1" }), { seq: "x" }], "t1");
    expect(log.events.map((event) => event.seq)).toEqual([1, 3, 5]);
    expect(log.lastSeq).toBe(5);
  });

  it("changes nothing for a batch without a valid event, and only lastSeq for other tasks' events", () => {
    expect(mergeEvents(emptyEventLog, [null, { tipo: "passo" }], "t1")).toBe(emptyEventLog);
    expect(mergeEvents(emptyEventLog, "não é lista", "t1")).toBe(emptyEventLog);
    const other = mergeEvents(emptyEventLog, [ev(9, "passo", { tarefa: "t2" })], "t1");
    expect(other.events).toEqual([]);
    expect(other.lastSeq).toBe(9);
  });

  it("keeps the newest 400 of 10,000 events", () => {
    const many = Array.from({ length: 10000 }, (_, i) => ev(i + 1, "passo", { texto: `p${i}` }));
    const log = mergeEvents(emptyEventLog, many, "t1");
    expect(log.events).toHaveLength(400);
    expect(log.events[0]?.seq).toBe(9601);
    expect(log.lastSeq).toBe(10000);
  });

  it("raises the files version, takes the newest plan and gathers live output capped at 4,000", () => {
    let log = mergeEvents(
      emptyEventLog,
      [
        ev(1, "ficheiro", { id: "f" }),
        ev(2, "plano", { itens: [{ content: "Abrir", status: "in_progress" }] }),
        ev(3, "ferramenta", { fase: "progresso", chamada: "c1", saida: "a".repeat(3000) }),
      ],
      "t1",
    );
    log = mergeEvents(
      log,
      [ev(4, "ferramenta", { fase: "progresso", chamada: "c1", saida: `${"b".repeat(1999)}😀` })],
      "t1",
    );
    expect(log.filesVersion).toBe(1);
    expect(log.plan).toEqual([{ content: "Abrir", status: "in_progress" }]);
    const out = log.liveOutput.c1 ?? "";
    expect(Array.from(out)).toHaveLength(4000);
    expect(out.endsWith("😀")).toBe(true);
    expect(out.startsWith("a")).toBe(true);
  });
});

function task(fields: Record<string, unknown>): WorkTask {
  const read = readWorkTask({ id: "t1", sessionId: "s1", ...fields });
  if (read === null) throw new Error("fixture");
  return read;
}

function session(fields: Record<string, unknown>): WorkTaskSession {
  const read = readWorkTaskSession({ id: "s1", tarefa: "t1", ...fields });
  if (read === null) throw new Error("fixture");
  return read;
}

const NOW = Date.parse("2026-01-01T10:00:00Z");

type Case = [
  string,
  { task: Record<string, unknown>; session?: Record<string, unknown> | null; events?: unknown[]; live?: LiveState },
  Partial<TaskView>,
];

describe("deriveTaskView", () => {
  it.each<Case>([
    [
      "a running task",
      { task: { status: "running" } },
      {
        working: true,
        displayState: "running",
        attention: null,
        noticeState: "trabalha",
      },
    ],
    [
      "a record still working whose events ended",
      {
        task: { status: "running" },
        events: [ev(1, "estado", { estado: "done", resumo: "ok" })],
      },
      { eventsEnded: true, effectiveStatus: "done", working: false, displayState: "done", noticeState: "concluida" },
    ],
    [
      "an approval with its deadline",
      {
        task: { status: "approval", pending: { id: "p", expiresAt: "2026-01-01T10:01:15Z" } },
      },
      {
        approvalOpen: true,
        attention: "aprovacao",
        secondsLeft: 75,
        noticeState: "espera:aprovacao",
        waitingForUser: true,
      },
    ],
    [
      "an approval that has expired",
      {
        task: { status: "approval", pending: { id: "p", expiresAt: "2026-01-01T09:00:00Z" } },
      },
      { secondsLeft: 0 },
    ],
    [
      "an approval paused while the user controls",
      {
        task: { status: "approval", pending: { id: "p", expiresAt: "2026-01-01T10:05:00Z" } },
        live: { controlador: "utilizador" },
      },
      { userControls: true, deadlinePaused: true, secondsLeft: 1 },
    ],
    [
      "an approval with an unreadable deadline",
      {
        task: { status: "approval", pending: { id: "p", expiresAt: "amanhã" } },
      },
      { approvalOpen: true, secondsLeft: null },
    ],
    [
      "an approval record whose status says question",
      {
        task: { status: "approval", estadoTarefa: "question", pending: { id: "p" } },
      },
      { approvalOpen: false },
    ],
    [
      "a question",
      { task: { status: "question", question: { id: "q", texto: "Cor?" } } },
      {
        attention: "pergunta",
        openQuestionId: "q",
      },
    ],
    [
      "a take-over asked by event",
      {
        task: { status: "running" },
        events: [ev(1, "controlo", { estado: "pedido", motivo: "login", site: "banco.pt" })],
      },
      { takeover: { motivo: "login", site: "banco.pt" }, takeoverAsked: true, attention: "controlo" },
    ],
    [
      "a take-over asked by the live state",
      {
        task: { status: "running" },
        live: { controlador: "agente", pedido: { motivo: "código" }, pagina: "https://www.banco.pt/entrar" },
      },
      { takeover: { motivo: "código", site: "banco.pt" }, takeoverAsked: true },
    ],
    [
      "a take-over already taken",
      {
        task: { status: "running" },
        events: [ev(1, "controlo", { estado: "pedido" }), ev(2, "controlo", { estado: "ativo" })],
      },
      { userControls: true, takeover: null, takeoverAsked: false },
    ],
    [
      "a waiting session with its question",
      {
        task: { status: "done", pausa: true },
        session: { estado: "a_espera", pergunta: { id: "q2", texto: "Continuo?" } },
      },
      { displayState: "a_espera", attention: "pergunta", openQuestionId: "q2", followUpsAllowed: false },
    ],
    [
      "a task that is no longer the session's current one",
      {
        task: { status: "approval", pending: { id: "p" } },
        session: { tarefa: "t9" },
      },
      { isCurrent: false, attention: null, noticeState: null },
    ],
    ["a failed task", { task: { status: "error", error: "x" } }, { noticeState: "parada", followUpsAllowed: true }],
    [
      "a finished task's final text",
      {
        task: { status: "running" },
        events: [
          ev(1, "mensagem", { autor: "agente", final: true, texto: "Resultado" }),
          ev(2, "estado", { estado: "done" }),
        ],
      },
      { resultText: "Resultado" },
    ],
  ])("%s", (_name, input, expected) => {
    const view = deriveTaskView({
      task: task(input.task),
      session: input.session === undefined || input.session === null ? null : session(input.session),
      events: mergeEvents(emptyEventLog, input.events ?? [], "t1").events,
      liveState: input.live ?? null,
      now: NOW,
    });
    expect(view).toMatchObject(expected);
  });
});
