import { afterEach, describe, expect, it, vi } from "vitest";
import { newRequestId } from "./newRequestId";

afterEach(() => vi.unstubAllGlobals());

describe("newRequestId", () => {
  it("is a random UUID where the platform offers one", () => {
    const a = newRequestId();
    expect(a).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(newRequestId()).not.toBe(a);
  });

  it("falls back to the time and a random fraction without randomUUID", () => {
    vi.stubGlobal("crypto", {});
    expect(newRequestId()).toMatch(/^\d+-[0-9a-f]+$/);
    vi.stubGlobal("crypto", undefined);
    expect(newRequestId()).toMatch(/^\d+-[0-9a-f]+$/);
  });
});
