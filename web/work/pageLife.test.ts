import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { isPageVisible } from "./pageVisibility";
import { installVisibility, removeVisibility, setVisibility } from "./testing/pageVisibility";
import { useNow } from "./useNow";
import { useOnReturn } from "./useOnReturn";
import type { ReturnKind } from "./useOnReturn";
import { usePageVisible } from "./usePageVisible";

beforeEach(() => {
  installVisibility();
  vi.useFakeTimers();
  vi.setSystemTime(new Date("2025-06-02T10:00:00Z"));
});

afterEach(() => {
  vi.useRealTimers();
  removeVisibility();
});

describe("usePageVisible", () => {
  it("follows every visibility change", () => {
    const { result } = renderHook(() => usePageVisible());
    expect(result.current).toBe(true);
    act(() => setVisibility("hidden"));
    expect(result.current).toBe(false);
    expect(isPageVisible()).toBe(false);
    act(() => setVisibility("visible"));
    expect(result.current).toBe(true);
  });
});

describe("useOnReturn", () => {
  function mount() {
    const calls: ReturnKind[] = [];
    const hook = renderHook(({ cb }) => useOnReturn(cb), {
      initialProps: { cb: (kind: ReturnKind) => void calls.push(kind) },
    });
    return { calls, hook };
  }
  const wait = (ms: number) => {
    act(() => {
      vi.advanceTimersByTime(ms);
    });
  };
  const fire = (kind: ReturnKind) =>
    act(() => {
      if (kind === "visivel") setVisibility("visible");
      else window.dispatchEvent(new Event(kind === "foco" ? "focus" : "online"));
    });

  it("takes one refresh per return: focus right after becoming visible is ignored", () => {
    const { calls } = mount();
    fire("visivel");
    wait(2_000);
    fire("foco");
    wait(13_500);
    fire("foco");
    expect(calls).toEqual(["visivel", "foco"]);
  });

  it("lets other triggers through after one second", () => {
    const { calls } = mount();
    fire("rede");
    wait(999);
    fire("visivel");
    wait(1);
    fire("rede");
    expect(calls).toEqual(["rede", "rede"]);
  });

  it("accepts the first focus at once", () => {
    const { calls } = mount();
    fire("foco");
    expect(calls).toEqual(["foco"]);
  });

  it("ignores triggers while the page is hidden", () => {
    const { calls } = mount();
    act(() => setVisibility("hidden"));
    fire("foco");
    fire("rede");
    expect(calls).toEqual([]);
    fire("visivel");
    expect(calls).toEqual(["visivel"]);
  });

  it("calls the latest callback and stops when unmounted", () => {
    const { calls, hook } = mount();
    const later: ReturnKind[] = [];
    hook.rerender({ cb: (kind) => void later.push(kind) });
    fire("rede");
    hook.unmount();
    wait(20_000);
    fire("foco");
    expect(calls).toEqual([]);
    expect(later).toEqual(["rede"]);
  });
});

describe("useNow", () => {
  it("ticks every second while active and keeps its value otherwise", () => {
    const start = Date.now();
    const { result, rerender } = renderHook(({ active }) => useNow(active), { initialProps: { active: true } });
    expect(result.current).toBe(start);
    act(() => {
      vi.advanceTimersByTime(3_000);
    });
    expect(result.current).toBe(start + 3_000);
    rerender({ active: false });
    act(() => {
      vi.advanceTimersByTime(5_000);
    });
    expect(result.current).toBe(start + 3_000);
    rerender({ active: true });
    expect(result.current).toBe(start + 8_000);
  });
});
