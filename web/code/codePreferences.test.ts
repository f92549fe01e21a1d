import { afterEach, describe, expect, it, vi } from "vitest";
import { codePreferencesKey, readCodePreferences, saveCodePreferences } from "./codePreferences";

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe("readCodePreferences", () => {
  it.each([
    ["nothing stored", null, { brand: "orvan", effort: "medium" }],
    ["unreadable JSON", "{nope", { brand: "orvan", effort: "medium" }],
    ["a list", "[1,2]", { brand: "orvan", effort: "medium" }],
    ["an unknown brand", JSON.stringify({ brand: "gpt", effort: "high" }), { brand: "orvan", effort: "high" }],
    ["an unknown effort", JSON.stringify({ brand: "zell", effort: 3 }), { brand: "zell", effort: "medium" }],
    ["a valid record", JSON.stringify({ brand: "tiska", effort: "max" }), { brand: "tiska", effort: "max" }],
  ])("reads %s", (_name, stored, expected) => {
    if (stored !== null) localStorage.setItem(codePreferencesKey, stored);
    expect(readCodePreferences()).toEqual(expected);
  });
});

describe("saveCodePreferences", () => {
  it("stores the record and reads it back", () => {
    expect(saveCodePreferences({ brand: "zell", effort: "low" })).toBe(true);
    expect(readCodePreferences()).toEqual({ brand: "zell", effort: "low" });
  });

  it("answers false when the storage refuses", () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("quota");
    });
    expect(saveCodePreferences({ brand: "zell", effort: "low" })).toBe(false);
  });
});
