import { describe, expect, it } from "vitest";
import { relativeTime } from "./relativeTime";
import { appendPage, readSessionPage, sessionStateLine, type SessionItem } from "./sessionRecords";

describe("relativeTime", () => {
  const now = Date.parse("2026-12-16T12:00:00Z");
  it.each<[string, string, string, string | RegExp]>([
    ["minutes ago", "2026-12-16T11:55:00Z", "Europe/Lisbon", "11:55"],
    ["an hour below ten, with two digits", "2026-12-16T07:05:00Z", "Europe/Lisbon", "07:05"],
    ["yesterday but under a day", "2026-12-15T12:01:00Z", "Europe/Lisbon", "12:01"],
    ["in the user's own zone", "2026-12-16T11:55:00Z", "Asia/Tokyo", "20:55"],
    ["a little in the future (clock skew)", "2026-12-16T13:00:00Z", "Europe/Lisbon", "13:00"],
    ["exactly one day", "2026-12-15T12:00:00Z", "Europe/Lisbon", /^ter/],
    ["six days and a bit", "2026-12-09T12:00:01Z", "Europe/Lisbon", /^qua/],
    ["a week", "2026-12-09T12:00:00Z", "Europe/Lisbon", "9 dez."],
    ["months ago", "2026-03-01T10:00:00Z", "Europe/Lisbon", "1 mar."],
    ["not a date", "ontem", "Europe/Lisbon", ""],
    ["empty", "", "Europe/Lisbon", ""],
  ])("%s", (_name, iso, zone, want) => {
    const shown = relativeTime(iso, now, zone);
    if (want instanceof RegExp) expect(shown).toMatch(want);
    else expect(shown).toBe(want);
  });
});

describe("sessionStateLine", () => {
  const item = (fields: Record<string, unknown>): SessionItem => ({ id: "s1", ...fields });
  it.each<[string, Record<string, unknown>, string]>([
    ["a known state", { estado: "running" }, "A decorrer"],
    ["a reason with a label wins over the state", { estado: "a_espera", motivo: "pergunta" }, "Tem uma pergunta"],
    ["a reason without a label falls back", { estado: "approval", motivo: "outro" }, "Precisa da tua aprovação"],
    ["an inherited name is no reason", { estado: "done", motivo: "toString" }, "Concluída"],
    ["an unknown state shows as it is", { estado: "em_pausa" }, "em_pausa"],
    ["an inherited name is no state", { estado: "constructor" }, "constructor"],
    ["no state", {}, ""],
    ["three runs", { estado: "done", execucoes: 3 }, "Concluída · 3 execuções"],
    ["one run says nothing", { estado: "done", execucoes: 1 }, "Concluída"],
    ["runs that are not a number say nothing", { estado: "done", execucoes: "3" }, "Concluída"],
  ])("%s", (_name, fields, want) => {
    expect(sessionStateLine(item(fields))).toBe(want);
  });
});

describe("readSessionPage", () => {
  it.each<[string, unknown]>([
    ["no answer", null],
    ["a list that is not one", { sessoes: "muitas", nextCursor: 3 }],
    ["an array", [{ id: "s1" }]],
  ])("answers an empty last page for %s", (_name, answer) => {
    expect(readSessionPage(answer)).toEqual({ sessoes: [], nextCursor: null });
  });

  it("keeps the sessions as sent, with a number id as text, and leaves out what it cannot show", () => {
    const page = readSessionPage({
      sessoes: [{ id: "s1", titulo: "A", extra: { x: 1 } }, null, "s2", { titulo: "sem id" }, { id: "" }, { id: 7 }],
      nextCursor: "",
    });
    expect(page).toEqual({ sessoes: [{ id: "s1", titulo: "A", extra: { x: 1 } }, { id: "7" }], nextCursor: null });
    expect(readSessionPage({ sessoes: [], nextCursor: "20" }).nextCursor).toBe("20");
  });

  it("shows a session that moved up between two pages once, where it was first", () => {
    const shown = [{ id: "a" }, { id: "b" }];
    expect(appendPage(shown, [{ id: "b" }, { id: "c" }, { id: "c" }]).map((item) => item.id)).toEqual(["a", "b", "c"]);
  });
});
