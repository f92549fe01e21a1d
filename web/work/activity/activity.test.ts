import { describe, expect, it } from "vitest";
import type { AuditEntry, WorkEvent } from "../records";
import { readWorkEvent } from "../eventValidators";
import { commandDuration, shortCommand, shortDuration } from "./activityFormat";
import { auditLine } from "./auditLine";
import { readSubAgents } from "./readSubAgents";
import { stepLine, type StepLine } from "./stepLine";

let seq = 0;
function event(fields: Record<string, unknown>): WorkEvent {
  const read = readWorkEvent({ seq: ++seq, em: "2026-01-01T10:00:00Z", ...fields });
  if (read === null) throw new Error("invalid fixture");
  return read;
}

const search = { tipo: "pesquisa", consulta: "preços", resultados: Array.from({ length: 7 }, () => ({ url: "x" })) };

describe("stepLine", () => {
  it.each<[string, Record<string, unknown>, Pick<StepLine, "icon" | "texto" | "nota" | "ferramenta"> | null]>([
    ["a step", { tipo: "passo", texto: "Abri a loja" }, { icon: "passo", texto: "Abri a loja" }],
    [
      "a resume",
      { tipo: "estado", estado: "running", retomada: true },
      {
        icon: "passo",
        texto: "Retomada depois de uma atualização do servidor",
      },
    ],
    ["a plain status", { tipo: "estado", estado: "running" }, null],
    ["a tool starting", { tipo: "ferramenta", fase: "inicio", rotulo: "Pesquisa na web" }, null],
    [
      "a finished search",
      { tipo: "ferramenta", fase: "fim", rotulo: "Pesquisa na web", dados: search },
      {
        icon: "ok",
        texto: "Pesquisa na web: «preços» · 7 resultados",
      },
    ],
    [
      "a failed tool",
      { tipo: "ferramenta", fase: "fim", rotulo: "Terminal", resultado: "falhou", erro: true, nome: "terminal" },
      {
        icon: "erro",
        texto: "Terminal: falhou",
        ferramenta: "terminal",
      },
    ],
    [
      "a tool without a label",
      { tipo: "ferramenta", fase: "fim", nome: "ler_pagina", resultado: "3 parágrafos" },
      {
        icon: "ok",
        texto: "ler_pagina: 3 parágrafos",
        ferramenta: "ler_pagina",
      },
    ],
    ["a tool without any text", { tipo: "ferramenta", fase: "fim" }, null],
    [
      "approved by the user",
      {
        tipo: "aprovacao",
        fase: "decidida",
        decisao: "aprovada",
        por: "humano",
        resumo: "Clicar em Comprar",
        razao: "x",
      },
      {
        icon: "ok",
        texto: "Clicar em Comprar — aprovada por ti",
      },
    ],
    [
      "approved by the reviewer",
      { tipo: "aprovacao", fase: "decidida", decisao: "aprovada", por: "revisor", resumo: "Abrir", razao: "rotina" },
      {
        icon: "revisor",
        texto: "Abrir — aprovada pelo revisor automático",
        nota: "rotina",
      },
    ],
    [
      "allowed on the site",
      { tipo: "aprovacao", fase: "decidida", decisao: "aprovada", por: "site", resumo: "Clicar" },
      {
        icon: "revisor",
        texto: "Clicar — permitida sempre neste site",
      },
    ],
    [
      "refused by the reviewer",
      { tipo: "aprovacao", fase: "decidida", decisao: "recusada", por: "revisor", resumo: "Pagar", razao: "arriscado" },
      {
        icon: "erro",
        texto: "Pagar — recusada pelo revisor automático",
        nota: "arriscado",
      },
    ],
    [
      "expired",
      { tipo: "aprovacao", fase: "decidida", decisao: "expirada", por: "humano", resumo: "Pagar" },
      {
        icon: "erro",
        texto: "Pagar — a aprovação expirou",
      },
    ],
    [
      "decided without a summary",
      { tipo: "aprovacao", fase: "decidida", decisao: "recusada", por: "humano" },
      {
        icon: "erro",
        texto: "Recusada",
      },
    ],
    [
      "escalated",
      { tipo: "aprovacao", fase: "decidida", decisao: "escalada", razao: "valor alto" },
      {
        icon: "revisor",
        texto: "O revisor automático pediu a tua decisão",
        nota: "valor alto",
      },
    ],
    ["an approval asked", { tipo: "aprovacao", fase: "pedida" }, null],
    [
      "an answered question",
      { tipo: "pergunta", texto: "Cor?", resposta: "Azul" },
      { icon: "tu", texto: "Respondeste: Azul" },
    ],
    ["an open question", { tipo: "pergunta", texto: "Cor?" }, { icon: "pergunta", texto: "Cor?" }],
    ["the user's message", { tipo: "mensagem", autor: "utilizador", texto: "Olá" }, { icon: "tu", texto: "Olá" }],
    ["the agent's message", { tipo: "mensagem", autor: "agente", texto: "Feito" }, null],
    [
      "control asked",
      { tipo: "controlo", estado: "pedido", site: "banco.pt", motivo: "login" },
      {
        icon: "controlo",
        texto: "O agente pediu-te o browser em banco.pt",
        nota: "login",
      },
    ],
    ["control taken", { tipo: "controlo", estado: "ativo" }, { icon: "tu", texto: "Assumiste o controlo do browser" }],
    [
      "control expired",
      { tipo: "controlo", estado: "expirado" },
      {
        icon: "erro",
        texto: "Ninguém assumiu o browser a tempo; o agente seguiu sem esse passo",
      },
    ],
    [
      "control back on time",
      { tipo: "controlo", estado: "devolvido", porque: "tempo" },
      {
        icon: "ok",
        texto: "O controlo voltou ao agente (tempo máximo)",
      },
    ],
    [
      "control back without viewers",
      { tipo: "controlo", estado: "devolvido", porque: "sem-espectadores" },
      {
        icon: "ok",
        texto: "O controlo voltou ao agente (ninguém estava a ver)",
      },
    ],
    [
      "control returned after 95 s",
      { tipo: "controlo", estado: "devolvido", duracaoMs: 95000 },
      {
        icon: "ok",
        texto: "Devolveste o browser ao agente ao fim de 2 min",
      },
    ],
    ["an unknown kind", { tipo: "captura" }, null],
  ])("%s", (_name, fields, expected) => {
    const got = stepLine(event(fields));
    if (expected === null) {
      expect(got).toBeNull();
      return;
    }
    expect({ icon: got?.icon, texto: got?.texto, nota: got?.nota, ferramenta: got?.ferramenta }).toEqual({
      nota: undefined,
      ferramenta: undefined,
      ...expected,
    });
  });

  it("keeps the search data on its line", () => {
    expect(stepLine(event({ tipo: "ferramenta", fase: "fim", rotulo: "P", dados: search }))?.dados).toEqual(search);
  });
});

describe("shortCommand and durations", () => {
  const lines = (n: number) => Array.from({ length: n }, (_, i) => `linha ${i + 1}`).join("\n");

  it.each<[string, string, string]>([
    ["a short command", "ls -la", "ls -la"],
    ["ten lines", lines(10), lines(10)],
    ["25 lines", lines(25), `${lines(10)}\n… (+15 linhas)`],
    ["a long line", "a".repeat(2000), `${"a".repeat(1500)}…`],
    ["emoji at the cut", `${"a".repeat(1499)}😀😀`, `${"a".repeat(1499)}😀…`],
  ])("%s", (_name, text, expected) => {
    expect(shortCommand(text)).toBe(expected);
  });

  it.each<[number | undefined, string]>([
    [undefined, ""],
    [0, ""],
    [300, "1 s"],
    [1500, "2 s"],
    [59400, "59 s"],
    [95000, "2 min"],
    [3600000, "60 min"],
  ])("shortDuration(%s)", (ms, expected) => {
    expect(shortDuration(ms)).toBe(expected);
  });

  it.each<[number, string]>([
    [1250, "1,3 s"],
    [400, "0,4 s"],
    [12000, "12 s"],
  ])("commandDuration(%s)", (ms, expected) => {
    expect(commandDuration(ms)).toBe(expected);
  });
});

describe("readSubAgents", () => {
  it("gathers starts, ends and logged steps in order of first appearance", () => {
    const agents = readSubAgents([
      event({ tipo: "passo", texto: "solto", subagente: "b" }),
      event({ tipo: "subagente", id: "a", fase: "inicio", objetivo: "Comparar preços" }),
      event({ tipo: "ferramenta", fase: "fim", rotulo: "Pesquisa", resultado: "3", subagente: "a" }),
      event({ tipo: "ferramenta", fase: "fim", rotulo: "Abrir", erro: true, subagente: "a" }),
      event({ tipo: "ferramenta", fase: "inicio", rotulo: "Ignorada", subagente: "a" }),
      event({ tipo: "subagente", id: "a", fase: "inicio", objetivo: "outro" }),
      event({ tipo: "subagente", id: "a", fase: "fim", estado: "falhou", resultado: "sem dados", passos: 2 }),
      event({ tipo: "subagente", id: "c", fase: "fim" }),
    ]);
    expect(agents.map((agent) => [agent.id, agent.objetivo, agent.estado])).toEqual([
      ["b", "", "a_correr"],
      ["a", "Comparar preços", "falhou"],
      ["c", "", "concluido"],
    ]);
    expect(agents[1]?.registo.map((entry) => [entry.texto, entry.erro ?? false])).toEqual([
      ["Pesquisa: 3", false],
      ["Abrir", true],
    ]);
    expect(agents[1]?.resultado).toBe("sem dados");
    expect(agents[1]?.passos).toBe(2);
  });
});

describe("auditLine", () => {
  it.each<[string, AuditEntry, string, string]>([
    [
      "a decision allowed on the site",
      { kind: "decision", decision: "approve", by: "site", action: "click", text: "Comprar" },
      "Decisão",
      'aprovada · "permitir sempre" · clique · Comprar',
    ],
    [
      "a reviewer's refusal",
      { kind: "decision", decision: "deny", by: "revisor" },
      "Decisão",
      "recusada · revisor automático",
    ],
    ["the user's escalation", { kind: "decision", decision: "escalate", by: "u1" }, "Decisão", "escalada para ti · tu"],
    [
      "a result",
      { kind: "result", action: "fill", url: "https://a.pt", value: "Ana", executed: false, message: "campo fechado" },
      "Resultado",
      'preenchimento · https://a.pt · "Ana" · não executada · campo fechado',
    ],
    ["an unknown kind and action", { kind: "zoom", action: "pinch", always: "a.pt" }, "zoom", "pinch · sempre em a.pt"],
    ["values of other types", { kind: "error", error: { code: 3 }, reason: null, text: 7 }, "Erro", '7 · {"code":3}'],
    ["nothing at all", {}, "", ""],
  ])("%s", (_name, entry, label, detail) => {
    const got = auditLine(entry);
    expect([got.label, got.detail]).toEqual([label, detail]);
  });

  it.each<[unknown, string]>([
    ["2026-03-01T09:05:07", "09:05:07"],
    ["não é data", ""],
    [{}, ""],
  ])("reads the time of %j", (at, expected) => {
    expect(auditLine({ kind: "end", at }).time).toBe(expected);
  });
});
