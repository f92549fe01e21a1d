import { describe, expect, it } from "vitest";
import { readPlanItems } from "./readPlanItems";
import {
  readPendingApproval,
  readWorkQuestion,
  readWorkTask,
  readWorkTaskSession,
  readWorkTaskSessionDetail,
} from "./taskValidators";

describe("readWorkTask", () => {
  it.each<[string, unknown]>([
    ["null", null],
    ["an array", [{ id: "t" }]],
    ["a number", 17],
    ["a text", "t"],
    ["no id", { status: "running" }],
    ["an empty id", { id: "" }],
    ["a null id", { id: null }],
    ["an object id", { id: { v: 1 } }],
    ["a boolean id", { id: true }],
  ])("gives no task for %s", (_name, value) => {
    expect(readWorkTask(value)).toBeNull();
  });

  it("fills every default of a bare task", () => {
    expect(readWorkTask({ id: 17 })).toEqual({
      id: "17",
      status: "queued",
      goal: "",
      sites: [],
      result: "",
      error: "",
      sessionId: null,
      steps: [],
      tokens: 0,
      screenshot: null,
      pending: null,
      question: null,
      controlo: null,
      sessoesGuardadas: [],
      conectores: [],
      conectoresPedidos: null,
      agendamento: null,
      anexos: [],
      approvalMode: "manual",
      pausa: false,
      retomada: false,
      processor: null,
    });
  });

  it("keeps keys it does not know, and the passed-through ones, unchanged", () => {
    const verificacao = { lacunas: ["preço"] };
    const task = readWorkTask({ id: "t", verificacao, sugestao: "docx", novo: [1, { a: 2 }] });
    expect(task?.verificacao).toBe(verificacao);
    expect(task).toMatchObject({ sugestao: "docx", novo: [1, { a: 2 }] });
  });

  it("keeps a __proto__ key as data without touching the prototype", () => {
    const task = readWorkTask(JSON.parse('{"id":"t","__proto__":{"polluted":true}}'));
    expect(Object.getPrototypeOf(task)).toBe(Object.prototype);
    expect(Object.hasOwn(task as object, "__proto__")).toBe(true);
    expect(({} as { polluted?: boolean }).polluted).toBeUndefined();
  });

  it.each<[string, unknown, unknown]>([
    ["status", 3, "3"],
    ["status", null, "queued"],
    ["goal", { t: 1 }, ""],
    ["result", 1.5, "1.5"],
    ["error", false, ""],
    ["tokens", "12", 12],
    ["tokens", " 12.5 ", 12.5],
    ["tokens", "12px", 0],
    ["tokens", "0x10", 0],
    ["tokens", "", 0],
    // eslint-disable-next-line no-loss-of-precision -- a number JSON can carry and no double can hold
    ["tokens", 1e400, 0],
    ["sites", ["a", 1, null, "b"], ["a", "b"]],
    ["sites", "a", []],
    ["steps", { 0: "a" }, []],
    ["sessionId", 42, "42"],
    ["sessionId", "", null],
    ["sessionId", [], null],
    ["screenshot", "", null],
    ["screenshot", "abc", "abc"],
    ["approvalMode", "automatico", "automatico"],
    ["approvalMode", "AUTOMATICO", "manual"],
    ["approvalMode", "auto", "manual"],
    ["pausa", "true", false],
    ["pausa", true, true],
    ["retomada", 1, false],
    ["conectoresPedidos", ["a", 2, "b"], ["a", "b"]],
    ["conectoresPedidos", "a", null],
    ["conectoresPedidos", [], []],
    ["sessoesGuardadas", [null], []],
  ])("reads %s %j as %j", (key, value, expected) => {
    expect(readWorkTask({ id: "t", [key]: value })?.[key]).toEqual(expected);
  });

  it.each(["estadoTarefa", "estado", "url", "nota", "resumo", "motivo", "esperaAte", "resultLabel", "conversationId"])(
    "removes %s unless it is text, and keeps a number as its text",
    (key) => {
      for (const bad of [null, true, {}, [], Number.NaN])
        expect(readWorkTask({ id: "t", [key]: bad })).not.toHaveProperty(key);
      expect(readWorkTask({ id: "t", [key]: 7 })?.[key]).toBe("7");
      expect(readWorkTask({ id: "t", [key]: "x" })?.[key]).toBe("x");
    },
  );

  it("drops an empty conversation id, which would name no conversation", () => {
    expect(readWorkTask({ id: "t", conversationId: "" })).not.toHaveProperty("conversationId");
  });

  it("writes large integer ids without an exponent", () => {
    expect(readWorkTask({ id: 1e21 })?.id).toBe("1000000000000000000000");
  });

  it("reads connectors, attachments and the schedule, dropping items without an id", () => {
    const task = readWorkTask({
      id: "t",
      conectores: [{ id: "gh", nome: "GitHub", extra: 1 }, { id: 5 }, { nome: "sem id" }, { id: "" }, "x", null],
      anexos: [{ id: "a1" }, { id: "a2", nome: "f.pdf", mime: "application/pdf", bytes: "2048" }, { nome: "x" }],
      agendamento: { id: 9 },
    });
    expect(task?.conectores).toEqual([
      { id: "gh", nome: "GitHub", extra: 1 },
      { id: "5", nome: "5" },
    ]);
    expect(task?.anexos).toEqual([
      { id: "a1", nome: "Anexo", mime: "application/octet-stream", bytes: 0 },
      { id: "a2", nome: "f.pdf", mime: "application/pdf", bytes: 2048 },
    ]);
    expect(task?.agendamento).toEqual({ id: "9", titulo: "" });
    expect(readWorkTask({ id: "t", agendamento: { titulo: "x" } })?.agendamento).toBeNull();
    expect(readWorkTask({ id: "t", conectores: { id: "gh" } })?.conectores).toEqual([]);
  });

  it("reads the processor only with a model", () => {
    expect(readWorkTask({ id: "t", processor: { model: "m", providers: ["p", 1] } })?.processor).toEqual({
      model: "m",
      base: "",
      providers: ["p"],
    });
    expect(readWorkTask({ id: "t", processor: { base: "b" } })?.processor).toBeNull();
    expect(readWorkTask({ id: "t", processor: "m" })?.processor).toBeNull();
  });

  it("reads the control request, the pending approval and the question through their validators", () => {
    const task = readWorkTask({
      id: "t",
      controlo: { id: 3, motivo: "login" },
      pending: { id: "p", label: null },
      question: { id: "q", texto: "Qual?" },
    });
    expect(task?.controlo).toEqual({ id: "3", motivo: "login", site: "", desde: "" });
    expect(task?.pending).toMatchObject({ id: "p", label: "" });
    expect(task?.question).toEqual({ id: "q", texto: "Qual?" });
    expect(readWorkTask({ id: "t", controlo: "sim", pending: { label: "x" }, question: [] })).toMatchObject({
      controlo: null,
      pending: null,
      question: null,
    });
  });
});

describe("readPendingApproval", () => {
  it("keeps the id and fills the five texts", () => {
    expect(readPendingApproval({ id: "p" })).toEqual({
      id: "p",
      action: "",
      label: "",
      site: "",
      value: "",
      detail: "",
      pausada: false,
      highlight: null,
      riskReasons: [],
    });
    expect(readPendingApproval({ label: "x" })).toBeNull();
    expect(readPendingApproval({ id: "" })).toBeNull();
    expect(readPendingApproval([{ id: "p" }])).toBeNull();
  });

  it.each<[string, unknown, unknown]>([
    ["label", null, ""],
    ["action", { a: 1 }, ""],
    ["site", 443, "443"],
    ["value", null, ""],
    ["detail", [], ""],
    ["value", 12, "12"],
  ])("reads %s %j as %j", (key, value, expected) => {
    expect(readPendingApproval({ id: "p", [key]: value })?.[key]).toEqual(expected);
  });

  it.each([
    "text",
    "name",
    "href",
    "method",
    "currentOrigin",
    "targetOrigin",
    "reason",
    "classe",
    "escalada",
    "ferramenta",
  ])("removes %s unless it is text", (key) => {
    expect(readPendingApproval({ id: "p", [key]: { x: 1 } })).not.toHaveProperty(key);
    expect(readPendingApproval({ id: "p", [key]: null })).not.toHaveProperty(key);
    expect(readPendingApproval({ id: "p", [key]: "ok" })?.[key]).toBe("ok");
  });

  it.each<[unknown, unknown]>([
    [
      [0.1, 0.2, "0.3", 0.4],
      [0.1, 0.2, 0.3, 0.4],
    ],
    [[0.1, 0.2, 0.3], null],
    [[0.1, 0.2, "x", 0.4], null],
    [[0.1, 0.2, null, 0.4], null],
    [[0.1, 0.2, 0.3, 0.4, 0.5], null],
    ["0.1,0.2,0.3,0.4", null],
  ])("reads highlight %j as %j", (highlight, expected) => {
    expect(readPendingApproval({ id: "p", highlight })?.highlight).toEqual(expected);
  });

  it.each<[unknown, string | undefined]>([
    [0, "1970-01-01T00:00:00.000Z"],
    [1_750_000_000_000, "2025-06-15T15:06:40.000Z"],
    ["2025-06-01T10:00:00Z", "2025-06-01T10:00:00Z"],
    // Outside the range of a date: no deadline rather than a crash.
    [8.64e15 + 1, undefined],
    [-1e300, undefined],
    [null, undefined],
    [true, undefined],
  ])("reads expiresAt %j as %j", (expiresAt, expected) => {
    const approval = readPendingApproval({ id: "p", expiresAt });
    if (expected === undefined) expect(approval).not.toHaveProperty("expiresAt");
    else expect(approval?.expiresAt).toBe(expected);
  });

  it("keeps flags, risk, form and connector call only in their own shapes", () => {
    const conector = { servidor: "s", argumentos: '{"a":"••••••"}', mascarados: 1 };
    const form = { action: "/pay", method: "post", fields: [{ label: "Nome", value: "Ana" }] };
    const kept = readPendingApproval({
      id: "p",
      approved: false,
      mismatch: true,
      submit: true,
      crossOrigin: false,
      risk: "high",
      pausada: true,
      riskReasons: ["paga", 3],
      form,
      conector,
    });
    expect(kept).toMatchObject({ approved: false, mismatch: true, submit: true, crossOrigin: false, risk: "high" });
    expect(kept).toMatchObject({ pausada: true, riskReasons: ["paga"], form, conector });
    const dropped = readPendingApproval({
      id: "p",
      approved: "yes",
      mismatch: 1,
      submit: null,
      crossOrigin: "false",
      risk: "HIGH",
      pausada: "true",
      form: { fields: "Nome" },
      conector: "s",
    });
    for (const key of ["approved", "mismatch", "submit", "crossOrigin", "risk", "form", "conector"]) {
      expect(dropped).not.toHaveProperty(key);
    }
    expect(dropped?.pausada).toBe(false);
    expect(readPendingApproval({ id: "p", risk: "normal" })?.risk).toBe("normal");
  });
});

describe("readWorkQuestion", () => {
  it.each<[unknown, unknown]>([
    [{ id: "q" }, { id: "q", texto: "" }],
    [
      { id: 4, texto: 5 },
      { id: "4", texto: "5" },
    ],
    [
      { id: "q", opcoes: ["Sim", " ", "", 3, "Não"] },
      { id: "q", texto: "", opcoes: ["Sim", "Não"] },
    ],
    [
      { id: "q", opcoes: [" ", 1] },
      { id: "q", texto: "" },
    ],
    [
      { id: "q", opcoes: "Sim" },
      { id: "q", texto: "" },
    ],
    [
      { id: "q", origem: "plano" },
      { id: "q", texto: "", origem: "plano" },
    ],
    [
      { id: "q", origem: "" },
      { id: "q", texto: "" },
    ],
    [
      { id: "q", origem: {} },
      { id: "q", texto: "" },
    ],
    [{ texto: "?" }, null],
    [{ id: "" }, null],
    ["q", null],
  ])("%j", (value, expected) => {
    expect(readWorkQuestion(value)).toEqual(expected);
  });
});

describe("readPlanItems", () => {
  it.each<[unknown, unknown]>([
    [
      [
        { content: "a", status: "completed" },
        { content: "b", status: "in_progress" },
        { content: "c", status: "done" },
      ],
      [
        { content: "a", status: "completed" },
        { content: "b", status: "in_progress" },
        { content: "c", status: "pending" },
      ],
    ],
    [[{ status: "completed" }, { content: "" }, { content: "  " }, { content: null }, { content: {} }], []],
    [
      [{ content: 3 }, { content: " x " }],
      [
        { content: "3", status: "pending" },
        { content: "x", status: "pending" },
      ],
    ],
    [[null, "a", ["content"]], []],
    [{ content: "a" }, []],
    [null, []],
  ])("%j", (value, expected) => {
    expect(readPlanItems(value)).toEqual(expected);
  });
});

describe("readWorkTaskSession", () => {
  it("fills every default", () => {
    expect(readWorkTaskSession({ id: "s" })).toEqual({
      id: "s",
      conversationId: null,
      titulo: "Tarefa VornWork",
      estado: "queued",
      modoAprovacao: "manual",
      criadaEm: "",
      atualizadaEm: "",
      execucoes: 0,
      tarefa: null,
      plano: [],
      pergunta: null,
      seq: 0,
    });
  });

  it.each<[string, unknown, unknown]>([
    ["conversationId", "c1", "c1"],
    ["conversationId", "", null],
    ["titulo", "", ""],
    ["titulo", null, "Tarefa VornWork"],
    ["estado", "running", "running"],
    ["modoAprovacao", "automatico", "automatico"],
    ["modoAprovacao", "Automatico", "manual"],
    ["execucoes", "3", 3],
    ["execucoes", "três", 0],
    ["tarefa", 12, "12"],
    ["tarefa", "", null],
    ["seq", "40", 40],
    ["plano", [{ content: "passo" }], [{ content: "passo", status: "pending" }]],
    ["pergunta", { id: "q" }, { id: "q", texto: "" }],
    ["pergunta", { texto: "sem id" }, null],
  ])("reads %s %j as %j", (key, value, expected) => {
    expect(readWorkTaskSession({ id: "s", [key]: value })?.[key]).toEqual(expected);
  });

  it("removes motivo and esperaAte unless they are strings", () => {
    expect(readWorkTaskSession({ id: "s", motivo: 3, esperaAte: null })).not.toHaveProperty("motivo");
    expect(readWorkTaskSession({ id: "s", esperaAte: 0 })).not.toHaveProperty("esperaAte");
    expect(readWorkTaskSession({ id: "s", motivo: "plano", esperaAte: "2025-01-01" })).toMatchObject({
      motivo: "plano",
      esperaAte: "2025-01-01",
    });
  });

  it("gives no session without an id", () => {
    expect(readWorkTaskSession({ titulo: "x" })).toBeNull();
    expect(readWorkTaskSession(null)).toBeNull();
  });
});

describe("readWorkTaskSessionDetail", () => {
  it("needs a valid session and keeps only valid events", () => {
    const detail = readWorkTaskSessionDetail({
      sessao: { id: "s" },
      eventos: [{ seq: 1, tipo: "passo" }, { seq: 1.5, tipo: "passo" }, { seq: 2 }],
    });
    expect(detail?.sessao.id).toBe("s");
    expect(detail?.eventos.map((e) => e.seq)).toEqual([1]);
    expect(readWorkTaskSessionDetail({ sessao: { id: "s" } })?.eventos).toEqual([]);
    expect(readWorkTaskSessionDetail({ sessao: {}, eventos: [] })).toBeNull();
    expect(readWorkTaskSessionDetail({ eventos: [] })).toBeNull();
    expect(readWorkTaskSessionDetail("s")).toBeNull();
  });
});
