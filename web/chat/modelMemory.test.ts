import { beforeEach, describe, expect, it, vi } from "vitest";
import {
  escolhaInicial,
  guardarEscolha,
  guardarModeloPadrao,
  lembrarEscolha,
  lerMemoria,
  lerModeloPadrao,
  modelMemoryKey,
  type MemoriaDeModelos,
} from "./modelMemory";

const allowed = ["auto", "mock/a", "mock/b"];
const stored = () => JSON.parse(localStorage.getItem(modelMemoryKey) ?? "null") as MemoriaDeModelos;

beforeEach(() => localStorage.clear());

describe("reading the memory", () => {
  it.each([
    ["nothing stored", null],
    ["unreadable JSON", "{nope"],
    ["another user's record", JSON.stringify({ u: "outra@x.pt", padrao: "mock/a" })],
    ["not an object", "[1]"],
  ])("%s counts as an empty record", (_name, raw) => {
    if (raw !== null) localStorage.setItem(modelMemoryKey, raw);
    expect(lerMemoria("Ana@X.pt")).toEqual({ u: "ana@x.pt" });
    expect(lerModeloPadrao("Ana@X.pt")).toBeNull();
  });

  it("the owner's e-mail is compared in lower case", () => {
    localStorage.setItem(modelMemoryKey, JSON.stringify({ u: "ana@x.pt", padrao: "mock/a" }));
    expect(lerModeloPadrao("ANA@x.pt")).toBe("mock/a");
  });

  it("a storage that throws gives no default", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("negado");
    });
    expect(lerModeloPadrao("ana@x.pt")).toBeNull();
  });
});

describe("the default model", () => {
  it("is stored and removed, replacing another user's record", () => {
    localStorage.setItem(
      modelMemoryKey,
      JSON.stringify({ u: "outra@x.pt", padrao: "mock/b", ultimo: { model: "mock/b", reasoning: "low" } }),
    );
    guardarModeloPadrao("Ana@x.pt", "mock/a");
    expect(stored()).toEqual({ u: "ana@x.pt", padrao: "mock/a" });
    guardarModeloPadrao("ana@x.pt", null);
    expect(stored()).toEqual({ u: "ana@x.pt" });
  });

  it("a storage that refuses writes is ignored", () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("cheio");
    });
    expect(() => guardarModeloPadrao("ana@x.pt", "mock/a")).not.toThrow();
  });
});

describe("escolhaInicial", () => {
  const memoria: MemoriaDeModelos = {
    u: "ana@x.pt",
    padrao: "mock/b",
    ultimo: { model: "mock/a", reasoning: "high" },
    conversas: {
      c1: { model: "mock/b", reasoning: "low" },
      c2: { model: "apagado/x", reasoning: "low" },
      c3: { model: "mock/a", reasoning: "turbo" as "off" },
    },
  };

  it.each([
    ["a conversation's own choice", "c1", false, { model: "mock/b", reasoning: "low" }],
    ["an unknown reasoning level becomes off", "c3", false, { model: "mock/a", reasoning: "off" }],
    [
      "a new conversation starts with the default and the last reasoning",
      null,
      false,
      { model: "mock/b", reasoning: "high" },
    ],
    [
      "a stored model no longer offered falls back to the last, the first time",
      "c2",
      true,
      { model: "mock/a", reasoning: "high" },
    ],
    ["later the current choice stays", "c2", false, null],
  ])("%s", (_name, conversationId, first, expected) => {
    expect(escolhaInicial(memoria, conversationId, allowed, first)).toEqual(expected);
  });

  it("a default that is not offered is skipped", () => {
    expect(escolhaInicial({ u: "a", padrao: "vorn/mirelle-1" }, null, allowed, false)).toBeNull();
  });
});

describe("remembering a choice", () => {
  it("moves the conversation to the end and keeps the newest 100", () => {
    let memoria: MemoriaDeModelos = { u: "ana@x.pt" };
    for (let i = 0; i < 100; i++) memoria = lembrarEscolha(memoria, `id-${i}`, { model: "mock/a", reasoning: "off" });
    memoria = lembrarEscolha(memoria, "id-0", { model: "mock/b", reasoning: "max" });
    memoria = lembrarEscolha(memoria, "id-100", { model: "mock/a", reasoning: "off" });
    const ids = Object.keys(memoria.conversas ?? {});
    expect(ids).toHaveLength(100);
    expect(ids[0]).toBe("id-2");
    expect(ids.slice(-2)).toEqual(["id-0", "id-100"]);
    expect(memoria.ultimo).toEqual({ model: "mock/a", reasoning: "off" });
  });

  it("another user's record is replaced on the next update", () => {
    localStorage.setItem(modelMemoryKey, JSON.stringify({ u: "outra@x.pt", padrao: "mock/b" }));
    guardarEscolha("ana@x.pt", null, { model: "mock/a", reasoning: "low" });
    expect(stored()).toEqual({ u: "ana@x.pt", ultimo: { model: "mock/a", reasoning: "low" } });
  });
});
