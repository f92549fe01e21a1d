import { describe, expect, it, vi } from "vitest";
import { createLazyLibrary } from "./lazyLibrary";

describe("createLazyLibrary", () => {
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
