import { describe, expect, it } from "vitest";
import type { WorkProcessor } from "../records";
import type { TimeSpan } from "./deriveTaskDisplay";
import { activitySummary, metaItems, moreLabel, noteSummary, taskFileApi, thumbState } from "./taskSections";
import type { TaskViewApi } from "./taskViewApi";

describe("thumbState", () => {
  it.each([
    ["ended, even with the user at the controls", false, true, true, "terminada"],
    ["the user's control wins over the agent's request", true, true, true, "tu"],
    ["the agent asks", true, false, true, "precisa"],
    ["live", true, false, false, "ao-vivo"],
  ] as const)("%s", (_name, working, userControls, takeoverAsked, expected) => {
    expect(thumbState({ working, userControls, takeoverAsked })).toBe(expected);
  });
});

describe("metaItems", () => {
  it.each([
    ["nothing used", [], [], []],
    [
      "one host for the same site saved twice, the text itself when it is no URL",
      ["https://www.loja.pt/conta", "https://loja.pt", "intranet"],
      [],
      ["A usar a sessão guardada de loja.pt, intranet"],
    ],
    [
      "the connectors by name, after the saved sign-ins",
      ["https://banco.pt"],
      [
        { id: "gm", nome: "Gmail" },
        { id: "dr", nome: "Drive" },
      ],
      ["A usar a sessão guardada de banco.pt", "Conectores: Gmail, Drive"],
    ],
  ])("%s", (_name, sessoesGuardadas, conectores, expected) => {
    expect(metaItems({ sessoesGuardadas, conectores })).toEqual(expected);
  });
});

describe("moreLabel and activitySummary", () => {
  it.each([
    [false, 3, "Ver detalhes"],
    [false, 4, "Ver tudo (4)"],
    [true, 4, "Mostrar menos"],
  ])("shown all %s with %s lines: %s", (showAll, lines, expected) => {
    expect(moreLabel(showAll, lines)).toBe(expected);
  });

  it.each<[string, TimeSpan | null, number, string]>([
    ["no time known", null, 2, "Ver a atividade"],
    ["under a second", { inicio: 0, fim: 999 }, 2, "Ver a atividade"],
    ["one step", { inicio: 0, fim: 1000 }, 1, "Trabalhou 1 s · 1 passo"],
    ["no steps left out", { inicio: 0, fim: 125_000 }, 0, "Trabalhou 2 min"],
    ["several steps", { inicio: 0, fim: 3_600_000 }, 12, "Trabalhou 1 h · 12 passos"],
  ])("%s", (_name, span, steps, expected) => {
    expect(activitySummary(span, steps)).toBe(expected);
  });
});

describe("noteSummary", () => {
  const processor: WorkProcessor = { model: "Modelo X", base: "UE", providers: [] };
  it.each<[string, { resultLabel?: string; processor: WorkProcessor | null }, boolean, string]>([
    [
      "the label before the processor",
      { resultLabel: "Tirado de a.pt", processor },
      false,
      "Conteúdo obtido das páginas — confirma os dados antes de os usar",
    ],
    ["the processor before the cloud note", { processor }, true, "As páginas são processadas por Modelo X"],
    ["the cloud note while working", { processor: null }, true, "Podes sair: a tarefa continua na cloud"],
    ["an empty label counts as none, and no note once ended", { resultLabel: "", processor: null }, false, ""],
  ])("%s", (_name, task, working, expected) => {
    expect(noteSummary(task, working)).toBe(expected);
  });
});

describe("taskFileApi", () => {
  const files = async () => [];
  const fileBlob = async () => new Blob([]);
  const saveToLibrary = async () => ({});
  it.each<[string, TaskViewApi["work"], string | null, boolean]>([
    ["no client", undefined, "s1", false],
    ["no file list call", { read: files, fileBlob }, "s1", false],
    ["no file download call", { read: files, files }, "s1", false],
    ["the session unknown", { read: files, files, fileBlob }, null, false],
    ["everything there", { read: files, files, fileBlob, saveToLibrary }, "s1", true],
  ])("%s", (_name, work, sessionId, offered) => {
    const api = taskFileApi(work, sessionId);
    expect(api !== null).toBe(offered);
    if (api) expect(api).toEqual({ files, fileBlob, saveToLibrary });
  });
});
