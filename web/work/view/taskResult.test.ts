import { describe, expect, it } from "vitest";
import { readWorkEvents } from "../eventValidators";
import type { WorkFile } from "../records";
import { readWorkTask } from "../taskValidators";
import {
  calmNoteText,
  deliverableCounts,
  deliverablesSentence,
  draftAnswer,
  dropNothingCreated,
  linkSources,
  resultGaps,
  suggestedFormat,
  type DeliverableCounts,
} from "./taskResult";

const ev = (seq: number, tipo: string, fields: Record<string, unknown> = {}) => ({ seq, tipo, em: "", ...fields });
const part = (seq: number, id: string, desde: unknown, texto: string, fase = "parcial") =>
  ev(seq, "resposta", { id, desde, texto, fase });
const final = (seq: number, fields: Record<string, unknown> = {}) =>
  ev(seq, "mensagem", { autor: "agente", final: true, texto: "Fim.", ...fields });

function taskWith(fields: Record<string, unknown>) {
  const task = readWorkTask({ id: "t1", ...fields });
  if (task === null) throw new Error("fixture");
  return task;
}

describe("draftAnswer", () => {
  it.each<[string, unknown[], string | null]>([
    ["none without answer events", [ev(1, "passo", { texto: "x" })], null],
    ["grows from its offsets", [part(1, "r1", 0, "Olá"), part(2, "r1", 3, ", mundo")], "Olá, mundo"],
    ["rewrites from an earlier offset", [part(1, "r1", 0, "Olá, mundo"), part(2, "r1", 5, "Ana")], "Olá, Ana"],
    ["ignores an offset past its end", [part(1, "r1", 0, "Olá"), part(2, "r1", 9, "x")], "Olá"],
    ["counts characters, not UTF-16 units", [part(1, "r1", 0, "😀ab"), part(2, "r1", 2, "c")], "😀ac"],
    ["a missing offset counts as 0", [part(1, "r1", 0, "Velho"), part(2, "r2", "x", "Novo")], "Novo"],
    ["another id replaces it only from 0", [part(1, "r1", 0, "Um"), part(2, "r2", 4, "Dois")], "Um"],
    ["a final message clears it", [part(1, "r1", 0, "Um"), final(2)], null],
    ["its discard clears it", [part(1, "r1", 0, "Um"), part(2, "r1", 0, "", "descartada")], null],
    ["another's discard does not", [part(1, "r1", 0, "Um"), part(2, "r2", 0, "", "descartada")], "Um"],
    ["an empty draft is none", [part(1, "r1", 0, "")], null],
  ])("%s", (_name, raw, expected) => {
    expect(draftAnswer(readWorkEvents(raw))).toBe(expected);
  });
});

describe("resultGaps and suggestedFormat", () => {
  it.each<[string, unknown[], Record<string, unknown>, string[], string | null]>([
    ["none anywhere", [final(1)], {}, [], null],
    ["from the task", [], { verificacao: { lacunas: ["Preço"] }, sugestao: "docx" }, ["Preço"], "docx"],
    [
      "the newest final message wins over the task",
      [
        final(1, { verificacao: { lacunas: ["Antigo"] } }),
        final(2, { verificacao: { lacunas: ["Novo"] }, sugestao: "pptx" }),
      ],
      { verificacao: { lacunas: ["Tarefa"] }, sugestao: "xlsx" },
      ["Novo"],
      "pptx",
    ],
    [
      "non-blank texts only, the first 3",
      [],
      { verificacao: { lacunas: ["a", " ", 7, "b", "c", "d"] } },
      ["a", "b", "c"],
      null,
    ],
    ["an unknown format is none", [], { verificacao: { lacunas: "x" }, sugestao: "exe" }, [], null],
  ])("%s", (_name, raw, fields, gaps, format) => {
    const events = readWorkEvents(raw);
    const task = taskWith(fields);
    expect(resultGaps(events, task)).toEqual(gaps);
    expect(suggestedFormat(events, task)).toBe(format);
  });
});

describe("linkSources", () => {
  const sources = "## Fontes\n1. [Loja A](https://a.pt/x)\n2) [Loja B](javascript:alert(1))";
  it.each<[string, string, string]>([
    ["no heading leaves the text", "Preço [1].\n1. [A](https://a.pt)", "Preço [1].\n1. [A](https://a.pt)"],
    [
      "links a known number, leaves an unknown one",
      `Preço [1] e [2].\n\n${sources}`,
      `Preço [[1\\]](https://a.pt/x) e [2].\n\n${sources}`,
    ],
    [
      "leaves a Markdown link or a reference definition alone",
      `Ver [1](https://x.pt) e\n[1]: nota\n${sources}`,
      `Ver [1](https://x.pt) e\n[1]: nota\n${sources}`,
    ],
    [
      "takes a heading of any case and level up to four",
      "Fonte [3].\n#### FONTES\n 3. [C](http://c.pt)",
      "Fonte [[3\\]](http://c.pt).\n#### FONTES\n 3. [C](http://c.pt)",
    ],
    [
      "five # is no heading",
      "Fonte [3].\n##### Fontes\n3. [C](http://c.pt)",
      "Fonte [3].\n##### Fontes\n3. [C](http://c.pt)",
    ],
  ])("%s", (_name, text, expected) => {
    expect(linkSources(text)).toBe(expected);
  });
});

describe("what was created", () => {
  const none = { images: 0, others: 0 };
  it.each<[string, string, DeliverableCounts, string]>([
    ["nothing created keeps the text", "Não foi criado nenhum ficheiro.", none, "Não foi criado nenhum ficheiro."],
    ["files drop the file phrase", "Parei: não foi criado nenhum ficheiro.", { images: 0, others: 1 }, "Parei"],
    ["images keep the file phrase", "Nenhum ficheiro criado", { images: 2, others: 0 }, "Nenhum ficheiro criado"],
    [
      "every variant, any case, lines tidied",
      "Feito  —  NENHUMA IMAGEM FOI CRIADA.\nnao foi criada nenhuma imagem\nFim: nenhum ficheiro foi criado",
      { images: 1, others: 1 },
      "Feito\nFim",
    ],
  ])("dropNothingCreated: %s", (_name, text, counts, expected) => {
    expect(dropNothingCreated(text, counts)).toBe(expected);
  });

  it.each<[DeliverableCounts, string]>([
    [none, ""],
    [{ images: 1, others: 0 }, "1 imagem criada"],
    [{ images: 3, others: 0 }, "3 imagens criadas"],
    [{ images: 0, others: 1 }, "1 ficheiro criado"],
    [{ images: 0, others: 2 }, "2 ficheiros criados"],
    [{ images: 1, others: 1 }, "1 imagem e 1 ficheiro criados"],
  ])("deliverablesSentence(%j) is %j", (counts, expected) => {
    expect(deliverablesSentence(counts)).toBe(expected);
  });

  it("counts each file id once, the list's and the file events' not in it, images by their type", () => {
    const file = (id: string, mime: string) => ({ id, mime }) as WorkFile;
    const events = readWorkEvents([
      ev(1, "ficheiro", { id: "f1", nome: "a.png", mime: "image/png" }),
      ev(2, "ficheiro", { id: "f3", nome: "c.png", mime: "image/png" }),
      ev(3, "ficheiro", { id: "f3", nome: "c.png", mime: "image/png" }),
      ev(4, "ficheiro", { nome: "sem id" }),
    ]);
    expect(deliverableCounts([file("f1", "application/pdf"), file("f2", "text/csv")], events)).toEqual({
      images: 1,
      others: 2,
    });
  });

  it.each<[string, string, DeliverableCounts, boolean, string]>([
    [
      "the sentence and the cleaned note",
      "parei: o limite chegou.\n\n",
      { images: 0, others: 2 },
      true,
      "2 ficheiros criados. O limite chegou.",
    ],
    ["no sentence without deliverables", "limite.", { images: 0, others: 0 }, false, "Limite."],
    [
      "only the sentence when the note was all nothing-created",
      "Não foi criado nenhum ficheiro.",
      { images: 0, others: 1 },
      true,
      "1 ficheiro criado",
    ],
    ["lines joined with one blank", "Parei: uma.\nPAREI:duas.", { images: 0, others: 0 }, true, "Uma. duas."],
  ])("calmNoteText: %s", (_name, text, counts, has, expected) => {
    expect(calmNoteText(text, counts, has)).toBe(expected);
  });
});
