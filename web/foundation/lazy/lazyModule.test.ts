import { describe, expect, it, vi } from "vitest";
import { createLazyModule } from "./lazyModule";

describe("createLazyModule", () => {
  // One load for asks at once is in chat/markdown/lazyLibrary.test.ts, whose libraries are these modules.
  it.each([
    ["a rejected import", () => Promise.reject(new Error("chunk em falta"))],
    [
      "an importer that throws before it answers",
      () => {
        throw new Error("sem rede");
      },
    ],
  ])("keeps %s as the failure, never thrown, and tries again on the next ask", async (_name, failing) => {
    const importer = vi.fn<() => Promise<string>>().mockImplementationOnce(failing).mockResolvedValue("ecrã");
    const module = createLazyModule(importer);
    const listener = vi.fn();
    module.subscribe(listener);

    await expect(module.load()).resolves.toBeNull();
    expect(module.failure()).toBeInstanceOf(Error);
    expect(listener).toHaveBeenCalledTimes(1);

    const retried = module.load();
    // A new ask forgets the old failure at once.
    expect(module.failure()).toBeNull();
    await expect(retried).resolves.toBe("ecrã");
    expect(importer).toHaveBeenCalledTimes(2);
    expect(listener).toHaveBeenCalledTimes(2);
  });
});
