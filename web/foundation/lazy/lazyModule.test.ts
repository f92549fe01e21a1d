import { describe, expect, it, vi } from "vitest";
import { createLazyModule } from "./lazyModule";

describe("createLazyModule", () => {
  it("loads once however many ask, keeps the module and tells every subscriber", async () => {
    const importer = vi.fn(async () => ({ nome: "lib" }));
    const module = createLazyModule(importer);
    const listener = vi.fn();
    module.subscribe(listener);
    expect(module.current()).toBeNull();
    const [a, b] = await Promise.all([module.load(), module.load()]);
    expect(a).toBe(b);
    expect(importer).toHaveBeenCalledTimes(1);
    expect(listener).toHaveBeenCalledTimes(1);
    expect(module.current()).toEqual({ nome: "lib" });
    await module.load();
    expect(importer).toHaveBeenCalledTimes(1);
  });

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
