import { renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Model } from "./records";
import { FakeChatTransport } from "./testing/fakeChatTransport";
import { useModelWarmup } from "./useModelWarmup";

const models: Model[] = [
  { spec: "runpod/vornzell", label: "Vorn Zell 2", description: "", vision: false, tools: true, contextK: 32 },
  { spec: "mock/a", label: "Outro", description: "", vision: false, tools: true, contextK: 32 },
];

let clock = 0;
const agora = () => clock;

function mount(model: string, ativo = true) {
  const transport = new FakeChatTransport();
  const input = document.createElement("textarea");
  document.body.append(input);
  const hook = renderHook(() =>
    useModelWarmup({ transport, models, model, auto: "auto", ativo, composerRef: { current: input }, agora }),
  );
  return { transport, input, hook };
}

function setVisibility(state: DocumentVisibilityState) {
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => state });
  document.dispatchEvent(new Event("visibilitychange"));
}

beforeEach(() => {
  vi.useFakeTimers();
  clock = 1_000_000;
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "visible" });
});
afterEach(() => {
  vi.useRealTimers();
  document.body.innerHTML = "";
});

describe("useModelWarmup", () => {
  it("warms up on open, then at most once per 120 s whatever triggers it", async () => {
    const { transport, input } = mount("runpod/vornzell");
    await vi.advanceTimersByTimeAsync(0);
    expect(transport.warmups).toEqual(["abrir"]);
    input.dispatchEvent(new FocusEvent("focus"));
    await vi.advanceTimersByTimeAsync(0);
    expect(transport.warmups).toEqual(["abrir"]);
    clock += 120_000;
    input.dispatchEvent(new FocusEvent("focus"));
    await vi.advanceTimersByTimeAsync(0);
    expect(transport.warmups).toEqual(["abrir", "composer"]);
    clock += 120_000;
    setVisibility("hidden");
    await vi.advanceTimersByTimeAsync(0);
    expect(transport.warmups).toHaveLength(2);
    setVisibility("visible");
    await vi.advanceTimersByTimeAsync(0);
    expect(transport.warmups).toEqual(["abrir", "composer", "visivel"]);
  });

  it.each([
    ["the automatic choice", "auto", true],
    ["a model that is not a Vorn Zell", "mock/a", true],
    ["an inactive chat", "runpod/vornzell", false],
  ])("sends nothing for %s", async (_name, model, ativo) => {
    const { transport } = mount(model, ativo);
    await vi.advanceTimersByTimeAsync(0);
    expect(transport.warmups).toEqual([]);
  });

  it("judges a newly chosen model, not the current one", async () => {
    const { transport, hook } = mount("mock/a");
    hook.result.current.aoEscolherModelo("runpod/vornzell");
    await vi.advanceTimersByTimeAsync(0);
    expect(transport.warmups).toEqual(["modelo"]);
  });

  it("a failed warm-up is ignored", async () => {
    const { transport } = mount("runpod/vornzell");
    transport.warmup = () => Promise.reject(new TypeError("offline"));
    await expect(vi.advanceTimersByTimeAsync(0)).resolves.not.toThrow();
  });
});
