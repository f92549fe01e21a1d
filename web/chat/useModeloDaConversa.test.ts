import { act, renderHook } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import { modelMemoryKey, type ModelChoice } from "./modelMemory";
import { useModeloDaConversa } from "./useModeloDaConversa";

const initial: ModelChoice = { model: "auto", reasoning: "off" };
const allowed = ["auto", "mock/a", "mock/b"];

beforeEach(() => localStorage.clear());

describe("useModeloDaConversa", () => {
  it("follows the conversation and remembers each change", () => {
    localStorage.setItem(
      modelMemoryKey,
      JSON.stringify({ u: "ana@x.pt", conversas: { c1: { model: "mock/b", reasoning: "low" } } }),
    );
    const { result, rerender } = renderHook(({ id }) => useModeloDaConversa("ana@x.pt", id, [...allowed], initial), {
      initialProps: { id: "c1" },
    });
    expect(result.current[0]).toEqual({ model: "mock/b", reasoning: "low" });

    act(() => result.current[1]({ reasoning: "max" }));
    expect(result.current[0]).toEqual({ model: "mock/b", reasoning: "max" });
    expect(JSON.parse(localStorage.getItem(modelMemoryKey)!)).toMatchObject({
      ultimo: { model: "mock/b", reasoning: "max" },
      conversas: { c1: { model: "mock/b", reasoning: "max" } },
    });

    // A conversation with nothing stored keeps the current choice after the first time.
    rerender({ id: "c2" });
    expect(result.current[0]).toEqual({ model: "mock/b", reasoning: "max" });
  });

  it("a new conversation starts with the default model", () => {
    localStorage.setItem(
      modelMemoryKey,
      JSON.stringify({ u: "ana@x.pt", padrao: "mock/a", ultimo: { model: "mock/b", reasoning: "high" } }),
    );
    const { result } = renderHook(() => useModeloDaConversa("ana@x.pt", null, allowed, initial));
    expect(result.current[0]).toEqual({ model: "mock/a", reasoning: "high" });
  });

  it("another user's memory is ignored", () => {
    localStorage.setItem(modelMemoryKey, JSON.stringify({ u: "outra@x.pt", padrao: "mock/a" }));
    const { result } = renderHook(() => useModeloDaConversa("ana@x.pt", null, allowed, initial));
    expect(result.current[0]).toEqual(initial);
  });
});
