import { describe, expect, it } from "vitest";
import { parseTodos } from "../code";
import { readWorkEvent, readWorkEvents } from "./eventValidators";
import { readPlanItems } from "./readPlanItems";
import type { PendingApproval, WorkEvent, WorkQuestion, WorkTask, WorkTaskSession } from "./records";
import {
  readPendingApproval,
  readWorkQuestion,
  readWorkTask,
  readWorkTaskSession,
  readWorkTaskSessionDetail,
} from "./taskValidators";

// A small seeded generator, so that a failure can be replayed.
function generator(seed: number) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const pick = <T>(items: readonly T[]): T => items[Math.floor(next() * items.length)] as T;
  return { next, pick };
}

const HUGE = "x".repeat(1 << 20);
const NUMBERS = [
  0,
  -0,
  1,
  -1,
  17,
  12.5,
  1e21,
  -1e300,
  8.64e15,
  8.64e15 + 1,
  Number.MAX_VALUE,
  Number.MIN_VALUE,
  2 ** 53 + 1,
];
const TEXTS = [
  "",
  " ",
  "12",
  "12.5",
  "0x10",
  "1e400",
  "NaN",
  "Infinity",
  "true",
  "null",
  "automatico",
  "high",
  "\u0000",
  "\ud800",
  "🧭".repeat(3),
  HUGE,
];
const KEYS = [
  "id",
  "seq",
  "tipo",
  "em",
  "status",
  "content",
  "__proto__",
  "constructor",
  "toString",
  "hasOwnProperty",
  "valueOf",
  "fields",
  "expiresAt",
  "highlight",
];

type Gen = ReturnType<typeof generator>;

function value(g: Gen, depth: number, keys: readonly string[]): unknown {
  const kind = Math.floor(g.next() * (depth > 6 ? 5 : 8));
  switch (kind) {
    case 0:
      return null;
    case 1:
      return g.next() < 0.5;
    case 2:
      return g.pick(NUMBERS);
    case 3:
    case 4:
      return g.pick(TEXTS);
    case 5:
      return Array.from({ length: Math.floor(g.next() * 6) }, () => value(g, depth + 1, keys));
    case 6:
      return deepNest(g, Math.floor(g.next() * 300));
    default: {
      const entries: [string, unknown][] = [];
      const count = Math.floor(g.next() * 8);
      for (let i = 0; i < count; i++) entries.push([g.pick(keys), value(g, depth + 1, keys)]);
      // Like JSON.parse, fromEntries makes "__proto__" an own key.
      return Object.fromEntries(entries);
    }
  }
}

function deepNest(g: Gen, depth: number): unknown {
  let inner: unknown = g.pick(TEXTS);
  for (let i = 0; i < depth; i++) inner = g.next() < 0.5 ? [inner] : { id: inner, seq: inner, content: inner };
  return inner;
}

/** An object carrying every key that `keys` names, each with a random value. */
function record(g: Gen, keys: readonly string[]): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const key of keys) if (g.next() < 0.8) out[key] = value(g, 1, KEYS);
  if (g.next() < 0.7) out.id = g.pick<unknown>(["t1", 42, "", null]);
  if (g.next() < 0.7) out.seq = g.pick<unknown>([1, "2", 2.5, -4]);
  if (g.next() < 0.7) out.tipo = g.pick<unknown>(["passo", "plano", "ferramenta", "mensagem", "", 3]);
  return out;
}

const isText = (v: unknown) => typeof v === "string";
const isTextList = (v: unknown) => Array.isArray(v) && v.every(isText);

function checkPlan(items: unknown): void {
  expect(Array.isArray(items)).toBe(true);
  for (const item of items as { content: unknown; status: unknown }[]) {
    expect(typeof item.content === "string" && item.content.trim() === item.content && item.content !== "").toBe(true);
    expect(["pending", "in_progress", "completed"]).toContain(item.status);
  }
}

function checkQuestion(q: WorkQuestion | null): void {
  if (q === null) return;
  expect(q.id !== "" && isText(q.id) && isText(q.texto)).toBe(true);
  if (q.opcoes !== undefined) expect(q.opcoes.length > 0 && q.opcoes.every((o) => o.trim() !== "")).toBe(true);
}

function checkApproval(p: PendingApproval | null): void {
  if (p === null) return;
  for (const key of ["id", "action", "label", "site", "value", "detail"] as const) expect(isText(p[key])).toBe(true);
  expect(typeof p.pausada).toBe("boolean");
  expect(isTextList(p.riskReasons)).toBe(true);
  expect(
    p.highlight === null || ((p.highlight as readonly number[]).length === 4 && p.highlight.every(Number.isFinite)),
  ).toBe(true);
  if (p.expiresAt !== undefined) expect(isText(p.expiresAt)).toBe(true);
}

function checkTask(t: WorkTask | null): void {
  if (t === null) return;
  expect(t.id !== "" && isText(t.id) && isText(t.status) && isText(t.goal)).toBe(true);
  expect(isTextList(t.sites) && isTextList(t.steps) && isTextList(t.sessoesGuardadas)).toBe(true);
  expect(Number.isFinite(t.tokens)).toBe(true);
  expect(t.sessionId === null || (isText(t.sessionId) && t.sessionId !== "")).toBe(true);
  expect(["automatico", "manual"]).toContain(t.approvalMode);
  expect(t.conectores.every((c) => isText(c.id) && isText(c.nome))).toBe(true);
  expect(t.anexos.every((a) => isText(a.id) && isText(a.nome) && Number.isFinite(a.bytes))).toBe(true);
  checkApproval(t.pending);
  checkQuestion(t.question);
}

function checkSession(s: WorkTaskSession | null): void {
  if (s === null) return;
  expect(isText(s.id) && isText(s.titulo) && isText(s.estado)).toBe(true);
  expect(Number.isFinite(s.seq) && Number.isFinite(s.execucoes)).toBe(true);
  checkPlan(s.plano);
  checkQuestion(s.pergunta);
}

function checkEvent(e: WorkEvent | null): void {
  if (e === null) return;
  expect(Number.isInteger(e.seq) && isText(e.tipo) && e.tipo !== "" && isText(e.em)).toBe(true);
  if (e.itens !== undefined) checkPlan(e.itens);
  if (e.tipo === "plano") expect(Array.isArray(e.itens)).toBe(true);
}

const TASK_KEYS = [
  "status",
  "pending",
  "question",
  "controlo",
  "conectores",
  "anexos",
  "processor",
  "agendamento",
  "tokens",
  "sites",
];
const APPROVAL_KEYS = ["label", "action", "value", "reason", "highlight", "expiresAt", "form", "conector", "risk"];
const SESSION_KEYS = ["plano", "pergunta", "seq", "tarefa", "motivo", "titulo"];
const EVENT_KEYS = ["itens", "opcoes", "dados", "chamada", "texto", "tamanho", "erro", "tarefa"];

describe("validators fed arbitrary JSON", () => {
  it("never throw and always answer the record's shape", () => {
    const g = generator(20250601);
    for (let round = 0; round < 3000; round++) {
      const loose = value(g, 0, KEYS);
      checkTask(readWorkTask(loose));
      checkTask(readWorkTask(record(g, TASK_KEYS)));
      checkApproval(readPendingApproval(loose));
      checkApproval(readPendingApproval(record(g, APPROVAL_KEYS)));
      checkQuestion(readWorkQuestion(loose));
      checkSession(readWorkTaskSession(record(g, SESSION_KEYS)));
      const detail = readWorkTaskSessionDetail({ sessao: record(g, SESSION_KEYS), eventos: value(g, 0, KEYS) });
      if (detail !== null) {
        checkSession(detail.sessao);
        detail.eventos.forEach(checkEvent);
      }
      checkEvent(readWorkEvent(record(g, EVENT_KEYS)));
      readWorkEvents(value(g, 0, KEYS)).forEach(checkEvent);
      checkPlan(readPlanItems(loose));
      checkPlan(parseTodos(loose));
    }
  });

  it("read deep nesting without recursing into it", () => {
    const g = generator(7);
    const nested = deepNest(g, 100_000);
    expect(() => readWorkTask({ id: "t", pending: nested, question: nested, verificacao: nested })).not.toThrow();
    expect(readWorkEvents([nested, { seq: 1, tipo: "passo", dados: { a: nested } }])).toHaveLength(1);
  });
});
