import { describe, expect, it } from "vitest";
import { BoundedCache } from "./boundedCache";

describe("BoundedCache", () => {
  it("drops the oldest entry when full and keeps failures", () => {
    const cache = new BoundedCache<string | null>(2);
    cache.set("a", "1");
    cache.set("b", null);
    cache.set("a", "1'");
    cache.set("c", "3");
    expect(cache.has("a")).toBe(false);
    expect(cache.has("b")).toBe(true);
    expect(cache.get("b")).toBeNull();
    expect(cache.size).toBe(2);
  });
});
