import { describe, expect, it, vi } from "vitest";
import { createLazyLibrary } from "./lazyLibrary";

describe("createLazyLibrary", () => {
  it("loads once however many ask, keeps the library and tells every subscriber", async () => {
    const importer = vi.fn(async () => ({ nome: "lib" }));
    const library = createLazyLibrary(importer);
    const listener = vi.fn();
    library.subscribe(listener);
    expect(library.current()).toBeNull();
    const [a, b] = await Promise.all([library.load(), library.load()]);
    expect(a).toBe(b);
    expect(importer).toHaveBeenCalledTimes(1);
    expect(listener).toHaveBeenCalledTimes(1);
    expect(library.current()).toEqual({ nome: "lib" });
    await library.load();
    expect(importer).toHaveBeenCalledTimes(1);
  });

  it("forgets a failed load so that the next use tries again", async () => {
    const importer = vi
      .fn<() => Promise<string>>()
      .mockRejectedValueOnce(new Error("chunk em falta"))
      .mockResolvedValueOnce("lib");
    const library = createLazyLibrary(importer);
    await expect(library.load()).resolves.toBeNull();
    expect(library.current()).toBeNull();
    await expect(library.load()).resolves.toBe("lib");
    expect(importer).toHaveBeenCalledTimes(2);
  });

  it("an unsubscribed listener is not told", async () => {
    const library = createLazyLibrary(async () => 1);
    const listener = vi.fn();
    library.subscribe(listener)();
    await library.load();
    expect(listener).not.toHaveBeenCalled();
  });
});
