import { describe, expect, it } from "vitest";
import type { ScheduleLimits, WorkSchedule, WorkTask } from "../records";
import { readWorkTask } from "../taskValidators";
import { limitsLine, whenLine, zoneOf } from "./scheduleLines";
import {
  repeatInitial,
  scheduleBody,
  splitSites,
  startingValues,
  zoneChoices,
  type ScheduleFormValues,
} from "./scheduleValues";
import { schedule } from "./testing/scheduleFixtures";

describe("startingValues", () => {
  const defaults: ScheduleFormValues = {
    titulo: "",
    objetivo: "",
    cron: "0 9 * * *",
    personalizado: false,
    fusoHorario: "Europe/Lisbon",
    modoAprovacao: "automatico",
    marca: "tiska",
    sites: "",
    conectores: null,
    fim: true,
    precisaDeMim: true,
    politicaSessao: "nova",
  };

  it.each<[string, Parameters<typeof startingValues>, Partial<ScheduleFormValues>]>([
    ["nothing given: the defaults", [null, null], {}],
    ["a preset's cron is not custom", [null, { cron: "30 8 * * 1-5" }], { cron: "30 8 * * 1-5" }],
    ["a cron of no preset is custom", [null, { cron: "*/15 * * * *" }], { cron: "*/15 * * * *", personalizado: true }],
    [
      "initial values from a task",
      [
        null,
        { titulo: "T", objetivo: "O", sites: ["https://a.pt", "b.pt"], conectores: ["c1"], avisos: { fim: false } },
      ],
      { titulo: "T", objetivo: "O", sites: "https://a.pt\nb.pt", conectores: ["c1"], fim: false },
    ],
    [
      "the schedule being edited wins over the initial values",
      [
        schedule({
          titulo: "Resumo",
          objetivo: "Resume as issues",
          gatilho: { cron: "0 7 * * 6", fusoHorario: "UTC" },
          modoAprovacao: "manual",
          marca: "orvan",
          politicaSessao: "continuar",
          avisos: { fim: false, precisaDeMim: false },
          conectores: [],
        }),
        { titulo: "ignorado", cron: "0 9 * * *" },
      ],
      {
        titulo: "Resumo",
        objetivo: "Resume as issues",
        cron: "0 7 * * 6",
        personalizado: true,
        fusoHorario: "UTC",
        modoAprovacao: "manual",
        marca: "orvan",
        politicaSessao: "continuar",
        fim: false,
        precisaDeMim: false,
        conectores: [],
      },
    ],
    [
      "a schedule from the service with members missing falls back to the defaults",
      [{ id: "x", titulo: "Só título" } as unknown as WorkSchedule, null],
      { titulo: "Só título" },
    ],
  ])("%s", (_name, args, expected) => {
    expect(startingValues(...args)).toEqual({ ...defaults, ...expected });
  });
});

describe("zoneChoices", () => {
  it("offers the zones, then the platform's, then the current one, each once, Lisbon named", () => {
    const choices = zoneChoices("Asia/Tokyo", "America/New_York");
    expect(choices[0]).toEqual({ value: "Europe/Lisbon", label: "Lisboa (Europe/Lisbon)" });
    expect(choices.slice(-2).map((choice) => choice.value)).toEqual(["America/New_York", "Asia/Tokyo"]);
    expect(zoneChoices("UTC", "UTC").filter((choice) => choice.value === "UTC")).toHaveLength(1);
  });

  it("leaves out a platform zone the engine does not know, but keeps an unknown current value to show it", () => {
    const values = zoneChoices("Marte/Olympus", "Nenhures/Sitio").map((choice) => choice.value);
    expect(values).not.toContain("Nenhures/Sitio");
    expect(values.at(-1)).toBe("Marte/Olympus");
  });
});

describe("scheduleBody", () => {
  it.each<[string, string[]]>([
    ["", []],
    ["https://a.pt\nhttps://b.pt", ["https://a.pt", "https://b.pt"]],
    [" a.pt, b.pt,,\n\n c.pt ", ["a.pt", "b.pt", "c.pt"]],
  ])("splits the sites %j", (text, sites) => {
    expect(splitSites(text)).toEqual(sites);
  });

  it("trims title and goal, keeps the cron as typed and adds the session it repeats", () => {
    const values = {
      ...startingValues(null, null),
      titulo: "  Resumo ",
      objetivo: " Resume tudo \n",
      cron: " 0 9 * * * ",
    };
    expect(scheduleBody(values, { origemSessionId: "s1" })).toEqual({
      titulo: "Resumo",
      objetivo: "Resume tudo",
      cron: " 0 9 * * * ",
      fusoHorario: "Europe/Lisbon",
      modoAprovacao: "automatico",
      marca: "tiska",
      sites: [],
      conectores: null,
      avisos: { fim: true, precisaDeMim: true },
      politicaSessao: "nova",
      origemSessionId: "s1",
    });
    expect(scheduleBody(values, null)).not.toHaveProperty("origemSessionId");
  });
});

describe("repeatInitial", () => {
  function task(fields: Record<string, unknown>): WorkTask {
    const read = readWorkTask({ id: "t1", goal: "x", ...fields });
    if (read === null) throw new Error("invalid fixture");
    return read;
  }

  it("turns the task into a schedule's starting values", () => {
    const goal = `  Resume\n\nas   issues ${"a".repeat(100)}`;
    const initial = repeatInitial(
      task({ goal, url: "https://a.pt/", sites: ["", "b.pt"], conectoresPedidos: ["cal"], sessionId: "s9" }),
    );
    expect(initial).toEqual({
      titulo: `Resume as issues ${"a".repeat(63)}`,
      objetivo: goal,
      sites: ["https://a.pt/", "b.pt"],
      conectores: ["cal"],
      modoAprovacao: "automatico",
      origemSessionId: "s9",
    });
  });

  it("cuts the title on whole characters and names no session when the task has none", () => {
    const initial = repeatInitial(task({ goal: "😀".repeat(90), sessionId: null }));
    expect(initial.titulo).toBe("😀".repeat(80));
    expect(initial).not.toHaveProperty("origemSessionId");
    expect(initial.sites).toEqual([]);
  });
});

describe("limitsLine", () => {
  const list = [schedule(), schedule({ id: "b", estado: "pausado" }), schedule({ id: "c" })];
  it.each<[ScheduleLimits | null, string]>([
    [null, ""],
    [{ max: 10, intervaloMinimoMin: 120 }, "2 de 10 ativas · no máximo uma execução a cada 2 h"],
    [{ max: 10, intervaloMinimoMin: 30 }, "2 de 10 ativas · no máximo uma execução a cada 30 min"],
    [{ max: 5, intervaloMinimoMin: 90 }, "2 de 5 ativas · no máximo uma execução a cada 1,5 h"],
    [{ max: 5 }, "2 de 5 ativas · no máximo uma execução a cada 1 h"],
  ])("%j", (limites, line) => {
    expect(limitsLine(list, limites)).toBe(line);
  });
});

describe("whenLine", () => {
  it.each<[string, Partial<WorkSchedule>, RegExp]>([
    ["no next run", {}, /^Sem próxima execução$/],
    ["a proposal", { estado: "pendente" }, /^Proposta pelo agente — confirma para começar\.$/],
    ["the next run", { proximaEm: "2026-12-17T09:00:00Z" }, /^Próxima: \S.*09:00$/],
    ["the last result without its time", { ultimoResultado: "erro" }, /^Sem próxima execução · Última: falhou$/],
    [
      "the last result with its time in the zone",
      { ultimoResultado: "concluida", ultimaEm: "2026-12-16T09:00:00Z", gatilho: { cron: "x", fusoHorario: "UTC" } },
      /^Sem próxima execução · Última: concluída \(.*09:00\)$/,
    ],
    ["a result the client does not know", { ultimoResultado: "nova" as never }, /· Última: nova$/],
  ])("%s", (_name, fields, line) => {
    expect(whenLine(schedule(fields))).toMatch(line);
  });

  it("reads Lisbon for a schedule without a zone", () => {
    expect(zoneOf({ id: "x" } as unknown as WorkSchedule)).toBe("Europe/Lisbon");
  });
});
