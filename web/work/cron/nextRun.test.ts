import { describe, expect, it } from "vitest";
import { ErroCron } from "./ErroCron";
import { minRunInterval, nextRun, nextRuns } from "./nextRun";
import { matchesDay, parseCron } from "./parseCron";
import { wallAsUtc, wallClock, zonedInstant } from "./zonedTime";

const iso = (dates: readonly Date[]) => dates.map((d) => d.toISOString());
const at = (text: string) => new Date(text);

describe("nextRuns across daylight-saving changes", () => {
  // Europe/Lisbon 2025: forward on 30 March at 01:00 UTC (01:00 -> 02:00), back on 26 October at 01:00 UTC.
  it.each<[string, string, string, string[]]>([
    ["30 1 * * *", "Europe/Lisbon", "2025-03-29T12:00:00Z", ["2025-03-30T01:00:00.000Z", "2025-03-31T00:30:00.000Z"]],
    [
      "0 1,2 * * *",
      "Europe/Lisbon",
      "2025-03-29T12:00:00Z",
      ["2025-03-30T01:00:00.000Z", "2025-03-31T00:00:00.000Z", "2025-03-31T01:00:00.000Z"],
    ],
    ["30 1 * * *", "Europe/Lisbon", "2025-10-25T12:00:00Z", ["2025-10-26T00:30:00.000Z", "2025-10-27T01:30:00.000Z"]],
    [
      "*/30 1 * * *",
      "Europe/Lisbon",
      "2025-10-26T00:00:00Z",
      ["2025-10-26T00:30:00.000Z", "2025-10-27T01:00:00.000Z", "2025-10-27T01:30:00.000Z"],
    ],
    ["0 9 * * *", "Europe/Lisbon", "2025-03-29T12:00:00Z", ["2025-03-30T08:00:00.000Z", "2025-03-31T08:00:00.000Z"]],
    ["0 0 29 2 *", "Europe/Lisbon", "2025-01-01T00:00:00Z", ["2028-02-29T00:00:00.000Z", "2032-02-29T00:00:00.000Z"]],
    // Southern hemisphere: Sydney goes forward on 5 October 2025 at 02:00 and back on 6 April 2025 at 03:00.
    [
      "30 2 * * *",
      "Australia/Sydney",
      "2025-10-04T00:00:00Z",
      ["2025-10-04T16:00:00.000Z", "2025-10-05T15:30:00.000Z"],
    ],
    [
      "30 2 * * *",
      "Australia/Sydney",
      "2025-04-05T00:00:00Z",
      ["2025-04-05T15:30:00.000Z", "2025-04-06T16:30:00.000Z"],
    ],
    // Santiago skips midnight itself: 7 September 2025 starts at 01:00.
    ["0 0 * * *", "America/Santiago", "2025-09-06T12:00:00Z", ["2025-09-07T04:00:00.000Z", "2025-09-08T03:00:00.000Z"]],
    ["0 9 * * 1-5", "UTC", "2025-06-06T09:00:00Z", ["2025-06-09T09:00:00.000Z", "2025-06-10T09:00:00.000Z"]],
  ])("%j in %s from %s", (cron, zone, from, runs) => {
    expect(iso(nextRuns(cron, zone, at(from), runs.length))).toEqual(runs);
  });

  it("gives no run for a date that never comes", () => {
    expect(nextRun("0 0 30 2 *", "Europe/Lisbon", at("2025-01-01T00:00:00Z"))).toBeNull();
    expect(nextRuns("0 0 30 2 *", "Europe/Lisbon", at("2025-01-01T00:00:00Z"), 3)).toEqual([]);
  });

  it("answers only runs strictly after the start", () => {
    const start = at("2025-06-02T08:00:00Z");
    expect(nextRun("0 9 * * *", "Europe/Lisbon", start)?.toISOString()).toBe("2025-06-03T08:00:00.000Z");
    expect(nextRun("0 9 * * *", "Europe/Lisbon", start.getTime() - 1)?.toISOString()).toBe("2025-06-02T08:00:00.000Z");
  });

  it.each<[number, number]>([
    [0, 0],
    [-3, 0],
    [Number.NaN, 0],
    [2.9, 2],
    [10_000, 500],
  ])("gives at most min(n, 500) runs for n = %d", (n, count) => {
    expect(nextRuns("* * * * *", "UTC", at("2025-01-01T00:00:00Z"), n)).toHaveLength(count);
  });

  it("refuses a zone the platform does not know", () => {
    expect(() => nextRun("0 9 * * *", "Mars/Olympus", Date.now())).toThrow(
      new ErroCron("Fuso horário desconhecido: Mars/Olympus."),
    );
    expect(() => nextRuns("0 9 * * *", "", Date.now(), 3)).toThrow("Fuso horário desconhecido: .");
  });

  it("gives no run after an instant that is no date", () => {
    expect(nextRun("0 9 * * *", "UTC", Number.NaN)).toBeNull();
    expect(nextRun("0 9 * * *", "UTC", 9e15)).toBeNull();
  });
});

describe("minRunInterval", () => {
  const from = at("2025-06-02T00:00:00Z");
  it.each<[string, number]>([
    ["*/30 * * * *", 30 * 60_000],
    ["0 * * * *", 60 * 60_000],
    ["0 8,9 * * *", 60 * 60_000],
    ["0 9 * * 1", 7 * 86_400_000],
    ["0 0 29 2 *", 4 * 365 * 86_400_000 + 86_400_000],
    ["0 0 30 2 *", Number.POSITIVE_INFINITY],
  ])("%j", (cron, ms) => {
    expect(minRunInterval(cron, "UTC", from)).toBe(ms);
  });

  it("sees the shorter night when the clocks go forward", () => {
    expect(minRunInterval("0 0,3 * * *", "Europe/Lisbon", at("2025-03-29T12:00:00Z"), 3)).toBe(2 * 3_600_000);
  });
});

describe("zonedInstant", () => {
  it.each<[string, [number, number, number, number, number], string]>([
    ["Europe/Lisbon", [2025, 3, 30, 0, 59], "2025-03-30T00:59:00.000Z"],
    ["Europe/Lisbon", [2025, 3, 30, 1, 0], "2025-03-30T01:00:00.000Z"],
    ["Europe/Lisbon", [2025, 3, 30, 1, 59], "2025-03-30T01:00:00.000Z"],
    ["Europe/Lisbon", [2025, 3, 30, 2, 0], "2025-03-30T01:00:00.000Z"],
    ["Europe/Lisbon", [2025, 10, 26, 1, 0], "2025-10-26T00:00:00.000Z"],
    ["Europe/Lisbon", [2025, 10, 26, 1, 59], "2025-10-26T00:59:00.000Z"],
    ["Europe/Lisbon", [2025, 10, 26, 2, 0], "2025-10-26T02:00:00.000Z"],
    ["Atlantic/Azores", [2025, 7, 1, 12, 0], "2025-07-01T12:00:00.000Z"],
    ["Asia/Kolkata", [2025, 7, 1, 12, 0], "2025-07-01T06:30:00.000Z"],
    ["Pacific/Apia", [2011, 12, 30, 12, 0], "2011-12-30T10:00:00.000Z"],
  ])("%s %j", (zone, [year, month, day, hour, minute], instant) => {
    expect(new Date(zonedInstant({ year, month, day, hour, minute }, zone)).toISOString()).toBe(instant);
  });

  it("keeps years below 100 as they are", () => {
    expect(new Date(wallAsUtc({ year: 50, month: 1, day: 1, hour: 0, minute: 0 })).getUTCFullYear()).toBe(50);
  });
});

// The literal search, without skipping the first day's earlier times: the shortcut must not change an answer.
function literalNextRun(cron: string, zone: string, after: number): number | null {
  const parsed = parseCron(cron);
  const start = wallClock(after, zone);
  const first = wallAsUtc({ ...start, hour: 0, minute: 0 });
  for (let i = 0; i < 40; i++) {
    const date = new Date(first + i * 86_400_000);
    const [year, month, day] = [date.getUTCFullYear(), date.getUTCMonth() + 1, date.getUTCDate()];
    if (!matchesDay(parsed, month, day, date.getUTCDay())) continue;
    for (const hour of parsed.horas) {
      for (const minute of parsed.minutos) {
        const instant = zonedInstant({ year, month, day, hour, minute }, zone);
        if (instant > after) return instant;
      }
    }
  }
  return null;
}

describe("nextRun against the literal search", () => {
  const cases: [string, string][] = [
    ["*/7 * * * *", "Europe/Lisbon"],
    ["30 1,2 * * *", "Europe/Lisbon"],
    ["0 0 * * *", "America/Santiago"],
    ["15 2,3 * * *", "Australia/Sydney"],
    ["45 23 * * *", "Pacific/Apia"],
  ];
  const starts = [
    "2025-03-30T00:10:00Z",
    "2025-03-30T00:59:30Z",
    "2025-10-26T00:20:00Z",
    "2025-10-26T01:20:00Z",
    "2025-09-06T03:30:00Z",
    "2025-09-07T03:59:00Z",
    "2025-04-05T15:40:00Z",
    "2025-04-05T16:20:00Z",
    "2025-10-04T15:50:00Z",
    "2011-12-29T09:50:00Z",
  ];
  it.each(cases)("%j in %s", (cron, zone) => {
    for (const start of starts) {
      for (let offset = 0; offset < 4 * 3_600_000; offset += 17 * 60_000) {
        const after = at(start).getTime() + offset;
        expect(nextRun(cron, zone, after)?.getTime() ?? null, `${start} + ${offset / 60_000} min`).toBe(
          literalNextRun(cron, zone, after),
        );
      }
    }
  });
});
