import { describe, expect, it } from "vitest";
import {
  failureMessage,
  fieldCount,
  formatCost,
  formatTokens,
  profileInitials,
  readArchived,
  readDeleted,
  readMemories,
  readModels,
  readProviders,
  readSettings,
  readUsage,
} from "./settingsData";
import { platformName } from "./desktopPlatformName";
import { providerLabel } from "./providerLabel";

describe("reading the service's answers", () => {
  it.each([
    [
      { settings: { aboutUser: "a", customInstructions: "b", memoryEnabled: true, responseStyle: "detailed" } },
      { aboutUser: "a", customInstructions: "b", memoryEnabled: true, responseStyle: "detailed" },
    ],
    [
      { settings: { aboutUser: 3, memoryEnabled: "true", responseStyle: "loud" } },
      { aboutUser: "", customInstructions: "", memoryEnabled: false, responseStyle: "normal" },
    ],
    [{ settings: {} }, { aboutUser: "", customInstructions: "", memoryEnabled: false, responseStyle: "normal" }],
    [{ settings: null }, null],
    [{ settings: [] }, null],
    [null, null],
    ["texto", null],
  ])("settings %#", (answer, expected) => {
    expect(readSettings(answer)).toEqual(expected);
  });

  it.each([
    [
      { summary: { inputTokens: 12, outputTokens: 3, costUsd: 0.5 } },
      { inputTokens: 12, outputTokens: 3, costUsd: 0.5 },
    ],
    [{ summary: { inputTokens: "12", outputTokens: Number.NaN } }, { inputTokens: 0, outputTokens: 0, costUsd: 0 }],
    [{}, null],
  ])("usage %#", (answer, expected) => {
    expect(readUsage(answer)).toEqual(expected);
  });

  it("keeps only well-formed providers, models, memories and conversations", () => {
    expect(
      readProviders({ providers: [{ provider: "google", connected: true }, { provider: 1 }, null, { provider: "x" }] }),
    ).toEqual([
      { provider: "google", connected: true },
      { provider: "x", connected: false },
    ]);
    expect(readProviders({ providers: "google" })).toBeNull();
    expect(readModels({ models: [{ spec: "a", label: "A" }, { spec: "" }, { spec: "b" }, 4] })).toEqual([
      { spec: "a", label: "A" },
      { spec: "b", label: "b" },
    ]);
    expect(readModels({})).toEqual([]);
    expect(readMemories({ memories: [{ id: "1", text: "t" }, { id: "", text: "x" }, { id: "2" }] })).toEqual([
      { id: "1", text: "t" },
      { id: "2", text: "" },
    ]);
    expect(readMemories({ memories: {} })).toBeNull();
    expect(readArchived({ conversations: [{ id: "c", title: null }, { title: "sem id" }] })).toEqual([
      { id: "c", title: "" },
    ]);
    expect(readArchived(null)).toBeNull();
    expect(readDeleted({ deleted: 4 })).toBe(4);
    expect(readDeleted({ deleted: "4" })).toBe(0);
  });
});

describe("texts", () => {
  it.each([
    ["Ana Maria Teste", "ana@x.pt", "AM"],
    [null, "joao.silva@exemplo.pt", "JS"],
    ["   ", "rui@x.pt", "RX"],
    ["élia", "e@x.pt", "É"],
    [null, "", ""],
    [null, "@.@", ""],
  ])("initials of %j / %j", (name, email, initials) => {
    expect(profileInitials(name, email)).toBe(initials);
  });

  it("counts UTF-16 units in pt-PT figures", () => {
    expect(fieldCount("", "2 000")).toBe("0 / 2 000");
    expect(fieldCount("😀", "2 000")).toBe("2 / 2 000");
    expect(fieldCount("a".repeat(12_345), "4 000")).toBe(`${new Intl.NumberFormat("pt-PT").format(12_345)} / 4 000`);
  });

  it("formats figures for pt-PT", () => {
    expect(formatTokens(1234567)).toBe(new Intl.NumberFormat("pt-PT").format(1234567));
    expect(formatCost(1.5)).toBe(new Intl.NumberFormat("pt-PT", { style: "currency", currency: "USD" }).format(1.5));
  });

  it("hides the engine's text of a network failure", () => {
    expect(failureMessage(new TypeError("Failed to fetch"))).toBeNull();
    expect(failureMessage(new Error(""))).toBeNull();
    expect(failureMessage(new Error("Recusado."))).toBe("Recusado.");
    expect(failureMessage("texto")).toBeNull();
  });

  it.each([
    [true, false, "Mac"],
    [false, true, "Windows"],
    [false, false, "Desktop"],
  ])("names the platform %#", (mac, windows, name) => {
    expect(platformName(mac, windows)).toBe(name);
  });

  it.each([
    ["google", "Google"],
    ["microsoft-entra-id", "Microsoft"],
    ["github", "GitHub"],
    ["apple", "Apple"],
    ["gitlab", "gitlab"],
    ["constructor", "constructor"],
  ])("names the provider %s", (id, label) => {
    expect(providerLabel(id)).toBe(label);
  });
});
