import { afterEach, describe, expect, it, vi } from "vitest";
import type { AgentMessage } from "./agentTypes";
import { clearCodeSession, codeSessionPrefix, loadCodeSession, saveCodeSession, type CodeItem } from "./codeSessions";

const key = "ana@x.pt/s1";
const messages: AgentMessage[] = [{ role: "user", content: "olá" }];
const textItems = (n: number, size = 1): CodeItem[] =>
  Array.from({ length: n }, (_, i) => ({ kind: "user", text: `${i}`.padEnd(size, "x") }));

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe("saveCodeSession and loadCodeSession", () => {
  it("keeps items and conversation", () => {
    const items: CodeItem[] = [
      { kind: "user", text: "faz" },
      { kind: "tool", label: "ler a.ts", ok: true },
      { kind: "mudanca", id: "mud_1", caminho: "a.ts", antes: "a", depois: "b", revertida: false, turno: 1 },
    ];
    expect(saveCodeSession(key, items, messages, 5)).toEqual({ gravado: true, cortados: 0 });
    expect(loadCodeSession(key)).toEqual({ items, messages, at: 5 });
    clearCodeSession(key);
    expect(loadCodeSession(key)).toBeNull();
  });

  it("drops half of the items, then half of the rest, until the record fits", () => {
    const items = textItems(10, 400_000);
    const stored = saveCodeSession(key, items, messages);
    expect(stored).toEqual({ gravado: true, cortados: 8 });
    expect(loadCodeSession(key)?.items).toEqual(items.slice(8));
  });

  it("drops 5 of 10 items when that is enough", () => {
    const items = [...textItems(5, 400_000), ...textItems(5, 10)];
    expect(saveCodeSession(key, items, messages)).toEqual({ gravado: true, cortados: 5 });
  });

  it("writes a record with no items left however long it is", () => {
    const long: AgentMessage[] = [{ role: "user", content: "y".repeat(2_100_000) }];
    expect(saveCodeSession(key, textItems(3), long)).toEqual({ gravado: true, cortados: 3 });
    expect(loadCodeSession(key)?.messages).toEqual(long);
  });

  it("drops half, then all items when storage is full, then gives up", () => {
    const written: number[] = [];
    vi.spyOn(Storage.prototype, "setItem").mockImplementation((_k, value) => {
      written.push((JSON.parse(value) as { items: unknown[] }).items.length);
      throw new DOMException("full", "QuotaExceededError");
    });
    expect(saveCodeSession(key, textItems(10), messages)).toEqual({ gravado: false, cortados: 10 });
    expect(written).toEqual([10, 5, 0]);
  });

  it.each([
    ["unreadable JSON", "{"],
    ["no item list", JSON.stringify({ items: {}, messages: [] })],
    ["no conversation", JSON.stringify({ items: [] })],
    ["a list", "[]"],
  ])("reads %s as nothing", (_name, text) => {
    localStorage.setItem(codeSessionPrefix + key, text);
    expect(loadCodeSession(key)).toBeNull();
  });

  it("leaves out items of a layout it does not know and stops sub-agents that were running", () => {
    localStorage.setItem(
      codeSessionPrefix + key,
      JSON.stringify({
        items: [
          { kind: "user", text: "a" },
          { kind: "holograma", data: 1 },
          { kind: "tool", label: 3 },
          {
            kind: "agent",
            agent: {
              id: "a1",
              title: "ler",
              status: "running",
              elapsedMs: 5,
              inputTokens: 1,
              outputTokens: 2,
              tool: "grep",
            },
          },
        ],
        messages: [{ role: "user", content: "a" }, { role: "oráculo" }],
        at: 1,
        layout: 9,
      }),
    );
    const loaded = loadCodeSession(key);
    expect(loaded?.items).toEqual([
      { kind: "user", text: "a" },
      {
        kind: "agent",
        agent: {
          id: "a1",
          title: "ler",
          status: "cancelled",
          elapsedMs: 5,
          inputTokens: 1,
          outputTokens: 2,
          output: "A execução foi interrompida quando a app fechou.",
        },
      },
    ]);
    expect(loaded?.messages).toEqual([{ role: "user", content: "a" }]);
  });
});
