import { describe, expect, it } from "vitest";
import { providerLabel } from "../providerLabel";
import { hostOf, readSavedSessions, readWorkPreferences, sessionLine, shortDate } from "./workSettingsModel";

describe("hostOf", () => {
  it.each([
    ["https://exemplo.pt", "exemplo.pt"],
    ["https://exemplo.pt:8443/x", "exemplo.pt:8443"],
    ["não é url", "não é url"],
  ])("%s → %s", (address, host) => {
    expect(hostOf(address)).toBe(host);
  });
});

describe("shortDate", () => {
  it("formats with the pt-PT day and short month of the engine", () => {
    const iso = "2025-03-04T12:00:00Z";
    expect(shortDate(iso)).toBe(new Date(iso).toLocaleDateString("pt-PT", { day: "numeric", month: "short" }));
  });

  it.each([[undefined], [""], ["ontem"]])("gives nothing for %j", (iso) => {
    expect(shortDate(iso)).toBe("");
  });
});

describe("readSavedSessions", () => {
  it("keeps the first of repeated ids, in the answer's order", () => {
    const read = readSavedSessions([
      { id: "b", origin: "https://b.pt", enabled: true, cookieCount: 2 },
      { id: "a", origin: "https://a.pt", enabled: false, cookieCount: 1 },
      { id: "b", origin: "https://duplicado.pt", enabled: false, cookieCount: 9 },
      { origin: "https://sem-id.pt" },
    ]);
    expect(read.map((session) => [session.id, session.origin])).toEqual([
      ["b", "https://b.pt"],
      ["a", "https://a.pt"],
    ]);
  });

  it.each([
    [1, undefined, "ainda não usada · 1 cookie"],
    [0, "2025-03-05T12:00:00Z", `usada a ${shortDate("2025-03-05T12:00:00Z")} · 0 cookies`],
    [7, undefined, "ainda não usada · 7 cookies"],
  ])("ends the line of %i cookies (last used %s) with «%s»", (cookieCount, lastUsedAt, end) => {
    const [session] = readSavedSessions([
      {
        id: "s",
        origin: "https://s.pt",
        enabled: true,
        updatedAt: "2025-01-02T12:00:00Z",
        expiresAt: "2025-06-01T12:00:00Z",
        cookieCount,
        lastUsedAt,
      },
    ]);
    expect(session && sessionLine(session)).toBe(
      `Guardada a ${shortDate("2025-01-02T12:00:00Z")} · expira a ${shortDate("2025-06-01T12:00:00Z")} · ${end}`,
    );
  });
});

describe("readWorkPreferences", () => {
  it("counts an absent plan choice as asking, and keeps an absent tool list absent", () => {
    expect(readWorkPreferences({ modoAprovacao: "automatico", notificar: true, sites: [] })).toEqual({
      modoAprovacao: "automatico",
      planoAntes: "perguntar",
      notificar: true,
      sites: [],
    });
    expect(readWorkPreferences({ sites: [], ferramentas: [] })?.ferramentas).toEqual([]);
    expect(readWorkPreferences("não")).toBeNull();
  });
});

describe("providerLabel", () => {
  it.each([
    ["microsoft-entra-id", "Microsoft"],
    ["github", "GitHub"],
    ["outro", "outro"],
    ["constructor", "constructor"],
  ])("%s → %s", (id, label) => {
    expect(providerLabel(id)).toBe(label);
  });
});
