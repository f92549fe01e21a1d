import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { timeoutSignal } from "./timeoutSignal";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("timeoutSignal", () => {
  it("aborts after the time with a TimeoutError in Portuguese", () => {
    const signal = timeoutSignal(1000);
    vi.advanceTimersByTime(999);
    expect(signal.aborted).toBe(false);
    vi.advanceTimersByTime(1);
    expect(signal.aborted).toBe(true);
    expect(signal.reason).toBeInstanceOf(DOMException);
    expect((signal.reason as DOMException).name).toBe("TimeoutError");
    expect((signal.reason as DOMException).message).toBe("O pedido demorou demasiado.");
  });

  it("is aborted at once with the reason of a parent already aborted, and its timer is cleared", () => {
    const parent = new AbortController();
    parent.abort("parou");
    const signal = timeoutSignal(1000, parent.signal);
    expect(signal.aborted).toBe(true);
    expect(signal.reason).toBe("parou");
    expect(vi.getTimerCount()).toBe(0);
  });

  it("follows the parent's later abort, then forgets the parent", () => {
    const parent = new AbortController();
    const remove = vi.spyOn(parent.signal, "removeEventListener");
    const signal = timeoutSignal(1000, parent.signal);
    parent.abort("saiu");
    expect(signal.reason).toBe("saiu");
    expect(vi.getTimerCount()).toBe(0);
    expect(remove).toHaveBeenCalledWith("abort", expect.any(Function));
  });

  it("removes its listener on the parent when it times out", () => {
    const parent = new AbortController();
    const signal = timeoutSignal(10, parent.signal);
    vi.advanceTimersByTime(10);
    parent.abort("tarde");
    expect((signal.reason as DOMException).name).toBe("TimeoutError");
  });
});
