import { describe, expect, it } from "vitest";
import { countWording, summariseSecurity, twoStepWording } from "./securitySummary";

const list = (n: number) => Array.from({ length: n }, (_, i) => ({ id: i }));

describe("summariseSecurity", () => {
  it.each([
    [
      "both answers",
      { ativo: true, fatores: list(2), dispositivos: list(1) },
      { sessoes: list(3), aparelhos: list(2), chaves: list(0), apps: list(4) },
      { doisPassos: true, metodos: 2, dispositivos: 1, sessoes: 5, chaves: 0, apps: 4 },
    ],
    [
      "a failed status",
      null,
      { sessoes: list(1), aparelhos: [], chaves: list(1), apps: [] },
      { doisPassos: null, metodos: 0, dispositivos: null, sessoes: 1, chaves: 1, apps: 0 },
    ],
    [
      "a failed access answer",
      { ativo: false, fatores: [], dispositivos: [] },
      null,
      { doisPassos: false, metodos: 0, dispositivos: 0, sessoes: null, chaves: null, apps: null },
    ],
    [
      "lists left out or of the wrong type",
      { ativo: "yes", fatores: "2" },
      { sessoes: list(2), aparelhos: { length: 9 }, chaves: 7 },
      { doisPassos: false, metodos: 0, dispositivos: 0, sessoes: 2, chaves: 0, apps: 0 },
    ],
    [
      "bodies that are not records",
      [],
      "texto",
      { doisPassos: false, metodos: 0, dispositivos: 0, sessoes: 0, chaves: 0, apps: 0 },
    ],
  ])("reads %s", (_name, status, access, expected) => {
    expect(summariseSecurity(status, access)).toEqual(expected);
  });
});

describe("the count wording", () => {
  const summary = summariseSecurity({ ativo: true, fatores: [] }, {});
  it.each([
    [null, 3, "…"],
    [summary, null, "—"],
    [summary, 0, "Nenhum"],
    [summary, 1, "1 sessão"],
    [summary, 5, "5 sessões"],
  ])("reads %#", (given, value, expected) => {
    expect(countWording(given, value, "sessão", "sessões")).toBe(expected);
  });

  it("takes another zero word", () => {
    expect(countWording(summary, 0, "chave", "chaves", "Nenhuma")).toBe("Nenhuma");
  });

  it.each([
    [null, "…"],
    [summariseSecurity(null, {}), "—"],
    [summariseSecurity({ ativo: false }, {}), "Desligada"],
    [summariseSecurity({ ativo: true }, {}), "Ativa · Nenhum"],
    [summariseSecurity({ ativo: true, fatores: list(1) }, {}), "Ativa · 1 método"],
    [summariseSecurity({ ativo: true, fatores: list(3) }, {}), "Ativa · 3 métodos"],
  ])("words the second step %#", (given, expected) => {
    expect(twoStepWording(given)).toBe(expected);
  });
});
