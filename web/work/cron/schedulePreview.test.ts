import { describe, expect, it } from "vitest";
import { defaultTimeZone, scheduleTimeZones } from "./cronTables";
import { schedulePreview } from "./schedulePreview";
import { formatRunTime, isValidTimeZone } from "./zonedTime";

const now = new Date("2025-06-02T06:00:00Z");

describe("schedulePreview", () => {
  it("describes the expression and lists three runs in the zone", () => {
    const preview = schedulePreview("0 9 * * *", "Europe/Lisbon", null, now);
    expect(preview).toMatchObject({ descricao: "Todos os dias às 9h", frequente: false, intervaloMinimoMin: 60 });
    const runs = "proximas" in preview ? preview.proximas.split(" · ") : [];
    expect(runs).toHaveLength(3);
    expect(runs.every((run) => run.endsWith("09:00"))).toBe(true);
  });

  it.each<[string, string, unknown, string]>([
    ["0 24 * * *", "Europe/Lisbon", null, "O hora tem de estar entre 0 e 23 (veio 24)."],
    ["", "Europe/Lisbon", null, "Falta a expressão cron."],
    // An unknown zone (an old schedule, a platform without it) is an error of the preview, never a crash.
    ["0 9 * * *", "Mars/Olympus", null, "Fuso horário desconhecido: Mars/Olympus."],
    ["0 9 * * *", "", null, "Fuso horário desconhecido: ."],
    ["0 9 * * *", "x".repeat(65), null, `Fuso horário desconhecido: ${"x".repeat(65)}.`],
  ])("%j in %j: %s", (cron, zone, limits, erro) => {
    expect(schedulePreview(cron, zone, limits as null, now)).toEqual({ erro });
  });

  it("shows a dash when no run comes", () => {
    expect(schedulePreview("0 0 30 2 *", "Europe/Lisbon", null, now)).toMatchObject({
      proximas: "—",
      frequente: false,
    });
  });

  it.each<[string, unknown, boolean]>([
    ["*/30 * * * *", { intervaloMinimoMin: 60 }, true],
    ["0 * * * *", { intervaloMinimoMin: 60 }, false],
    ["*/30 * * * *", { intervaloMinimoMin: 15 }, false],
    ["*/30 * * * *", {}, true],
    ["*/30 * * * *", { intervaloMinimoMin: "15" }, true],
    ["0 8,9 * * *", { intervaloMinimoMin: 90 }, true],
  ])("%j with limits %j is frequent: %s", (cron, limits, frequente) => {
    expect(schedulePreview(cron, "Europe/Lisbon", limits as { intervaloMinimoMin?: unknown }, now)).toMatchObject({
      frequente,
    });
  });
});

describe("isValidTimeZone", () => {
  it.each<[unknown, boolean]>([
    ["Europe/Lisbon", true],
    ["UTC", true],
    ["America/Santiago", true],
    ["Mars/Olympus", false],
    ["", false],
    [" Europe/Lisbon", false],
    [`Europe/${"x".repeat(60)}`, false],
    [null, false],
    [7, false],
  ])("%j: %s", (zone, valid) => {
    expect(isValidTimeZone(zone)).toBe(valid);
  });

  it("knows every offered zone and the default", () => {
    expect([defaultTimeZone, ...scheduleTimeZones].every(isValidTimeZone)).toBe(true);
  });
});

describe("formatRunTime", () => {
  it("writes the time in the given zone, Lisbon by default", () => {
    const instant = "2025-03-03T09:00:00Z";
    expect(formatRunTime(instant)).toMatch(/03\/03.*09:00$/);
    expect(formatRunTime(instant, "Europe/Paris")).toMatch(/10:00$/);
    expect(formatRunTime(new Date("2025-07-03T23:30:00Z"), "Atlantic/Azores")).toMatch(/03\/07.*23:30$/);
    expect(formatRunTime(new Date("2025-07-03T23:30:00Z"), "Europe/Lisbon")).toMatch(/04\/07.*00:30$/);
  });

  it("gives back what it cannot read instead of throwing", () => {
    expect(formatRunTime("amanhã")).toBe("amanhã");
    expect(formatRunTime("2025-03-03T09:00:00.000Z", "Mars/Olympus")).toBe("2025-03-03T09:00:00.000Z");
  });
});
