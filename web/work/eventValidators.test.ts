import { describe, expect, it } from "vitest";
import { readWorkEvent, readWorkEvents } from "./eventValidators";

describe("readWorkEvent", () => {
  it.each<[string, unknown]>([
    ["null", null],
    ["an array", [{ seq: 1, tipo: "passo" }]],
    ["a fractional seq", { seq: 12.5, tipo: "passo" }],
    ["a fractional seq text", { seq: "12.5", tipo: "passo" }],
    ["a seq that is no number", { seq: "doze", tipo: "passo" }],
    ["a missing seq", { tipo: "passo" }],
    ["a boolean seq", { seq: true, tipo: "passo" }],
    ["a missing tipo", { seq: 1 }],
    ["an empty tipo", { seq: 1, tipo: "" }],
    ["an object tipo", { seq: 1, tipo: {} }],
  ])("drops an event with %s", (_name, value) => {
    expect(readWorkEvent(value)).toBeNull();
  });

  it("reads seq from numeric text and keeps unknown types and keys", () => {
    expect(readWorkEvent({ seq: "12", tipo: "novo", desde: 4, retomada: true, pdf: true })).toEqual({
      seq: 12,
      tipo: "novo",
      em: "",
      desde: 4,
      retomada: true,
      pdf: true,
    });
    expect(readWorkEvent({ seq: -3, tipo: "passo", em: "2025-01-01T00:00:00Z" })).toMatchObject({
      seq: -3,
      em: "2025-01-01T00:00:00Z",
    });
  });

  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ["plano", {}, { itens: [] }],
    ["plano", { itens: "x" }, { itens: [] }],
    ["plano", { itens: [{ content: "a", status: "done" }] }, { itens: [{ content: "a", status: "pending" }] }],
    ["ferramenta", {}, { chamada: "" }],
    ["ferramenta", { chamada: 7 }, { chamada: "7" }],
    ["ferramenta", { chamada: null }, { chamada: "" }],
    ["passo", {}, { texto: "" }],
    ["mensagem", { texto: 3 }, { texto: "" }],
    ["pergunta", { texto: "Qual?" }, { texto: "Qual?" }],
  ])("gives a %s event %j its defaults", (tipo, extra, expected) => {
    expect(readWorkEvent({ seq: 1, tipo, ...extra })).toMatchObject(expected);
  });

  it("turns numeric ids into text and drops ids that are no text", () => {
    const event = readWorkEvent({
      seq: 1,
      tipo: "x",
      tarefa: 12,
      id: "f1",
      ticket: 3.5,
      perguntaId: null,
      subagente: {},
      chamada: "",
    });
    expect(event).toMatchObject({ tarefa: "12", id: "f1", ticket: "3.5" });
    for (const key of ["perguntaId", "subagente", "chamada"]) expect(event).not.toHaveProperty(key);
  });

  it("removes the other text keys unless they are strings", () => {
    const event = readWorkEvent({
      seq: 1,
      tipo: "estado",
      estado: "done",
      motivo: 4,
      nota: null,
      resumo: [],
      cron: "0 9 * * *",
    });
    expect(event).toMatchObject({ estado: "done", cron: "0 9 * * *" });
    for (const key of ["motivo", "nota", "resumo"]) expect(event).not.toHaveProperty(key);
  });

  it("keeps numbers, flags, lists and data only in their own shapes", () => {
    const event = readWorkEvent({
      seq: 1,
      tipo: "ficheiro",
      tamanho: "2048",
      paginas: 3,
      largura: "largo",
      altura: null,
      // eslint-disable-next-line no-loss-of-precision -- a number JSON can carry and no double can hold
      passos: 1e400,
      duracaoMs: 120,
      erro: true,
      final: "true",
      opcoes: ["Sim", " ", 2, "Não"],
      acoes: ["a", 1, " "],
      dados: { tipo: "comando", comando: "ls" },
    });
    expect(event).toMatchObject({
      tamanho: 2048,
      paginas: 3,
      duracaoMs: 120,
      erro: true,
      opcoes: ["Sim", "Não"],
      acoes: ["a", " "],
      dados: { tipo: "comando", comando: "ls" },
    });
    for (const key of ["largura", "altura", "passos", "final"]) expect(event).not.toHaveProperty(key);
    expect(readWorkEvent({ seq: 1, tipo: "x", dados: ["comando"] })).not.toHaveProperty("dados");
    expect(readWorkEvent({ seq: 1, tipo: "x", opcoes: "Sim" })?.opcoes).toEqual([]);
  });
});

describe("readWorkEvents", () => {
  it("keeps the valid events in order", () => {
    const events = readWorkEvents([
      { seq: 2, tipo: "passo" },
      null,
      { seq: "x", tipo: "passo" },
      { seq: 1, tipo: "estado" },
    ]);
    expect(events.map((e) => [e.seq, e.tipo])).toEqual([
      [2, "passo"],
      [1, "estado"],
    ]);
    expect(readWorkEvents({ 0: { seq: 1, tipo: "passo" } })).toEqual([]);
    expect(readWorkEvents(undefined)).toEqual([]);
  });
});
