import { describe, expect, it } from "vitest";
import {
  activityInitials,
  axisStart,
  barHeights,
  chartNote,
  dateAtNoon,
  dayLabel,
  dayLevels,
  dayNote,
  fullNumber,
  heatLevel,
  heatmapDays,
  modelIcon,
  movedDay,
  readActivity,
  todayIn,
  weekBars,
  type ActivityDay,
} from "./activityModel";

const day = (date: string, inputTokens: number, outputTokens = 0, requests = 1): ActivityDay => ({
  date,
  inputTokens,
  outputTokens,
  requests,
});

/** Consecutive days from 2025-01-01 with the given totals. */
function daysWith(totals: number[]): ActivityDay[] {
  return totals.map((total, index) => {
    const at = new Date(Date.UTC(2025, 0, 1 + index, 12));
    return day(at.toISOString().slice(0, 10), total);
  });
}

describe("heat levels", () => {
  it.each([
    [0, 100, 0],
    [1, 100, 1],
    [25, 100, 1],
    [26, 100, 2],
    [50, 100, 2],
    [75, 100, 3],
    [76, 100, 4],
    [100, 100, 4],
    [5, 0, 4],
  ])("a day of %d tokens against a largest of %d is level %d", (total, largest, level) => {
    expect(heatLevel(total, largest)).toBe(level);
  });

  it("measures each day against the period's busiest, counting input and output", () => {
    const days = [day("2025-01-01", 0), day("2025-01-02", 300, 100), day("2025-01-03", 50, 50), day("2025-01-04", 1)];
    expect(dayLevels(days)).toEqual([0, 4, 1, 1]);
    expect(dayLevels([day("2025-01-01", 0), day("2025-01-02", 0)])).toEqual([0, 0]);
  });
});

describe("week bars", () => {
  const days = daysWith([1, 2, 3, 4, 5, 6, 7, 10, 10, 10, 10, 10, 10, 10, 100, 100]);

  it("cut the days into weeks from the first day, dated by their first day, the last one short", () => {
    expect(weekBars(days, "weekly")).toEqual([
      { date: "2025-01-01", value: 28 },
      { date: "2025-01-08", value: 70 },
      { date: "2025-01-15", value: 200 },
    ]);
  });

  it("sum up to each week in the cumulative view, whose last bar is the tallest", () => {
    const bars = weekBars(days, "cumulative");
    expect(bars.map((bar) => bar.value)).toEqual([28, 98, 298]);
    expect(barHeights(bars)).toEqual([(100 * 28) / 298, (100 * 98) / 298, 100]);
  });

  it("stand at 3 per cent at least, also when nothing happened", () => {
    expect(barHeights(weekBars(daysWith(new Array<number>(21).fill(0)), "weekly"))).toEqual([3, 3, 3]);
    expect(
      barHeights([
        { date: "2025-01-01", value: 1 },
        { date: "2025-01-08", value: 1000 },
      ]),
    ).toEqual([3, 100]);
    expect(weekBars([], "cumulative")).toEqual([]);
  });
});

describe("labels and the note", () => {
  const busy = day("2025-02-03", 10000, 2345, 12345);

  it("name a day with grouped figures, and the note writes its requests as plain digits", () => {
    expect(dayLabel(busy)).toBe(`2025-02-03: ${fullNumber(12345)} tokens, ${fullNumber(12345)} pedidos`);
    expect(dayNote(busy)).toBe(`2025-02-03 · ${fullNumber(12345)} tokens · 12345 pedidos`);
  });

  it.each([
    ["the chosen day first", busy, "bar", 4, dayNote(busy)],
    ["then the clicked bar", null, "2025-02-03: 9 tokens", 4, "2025-02-03: 9 tokens"],
    ["then the active days", null, null, 1234, `${fullNumber(1234)} dias ativos no histórico registado`],
    ["else the invitation", null, null, 0, "A tua atividade começa com a primeira conversa."],
  ])("%s", (_, selected, bar, activeDays, note) => {
    expect(chartNote(selected, bar, activeDays)).toBe(note);
  });

  it.each([
    ["2025-03-01", 2025, 2],
    ["2025-01-01", 2025, 0],
    ["2024-12-31", 2024, 11],
    ["2024-02-29", 2024, 1],
  ])("the axis starts %s with its own month and year, as Intl writes them here", (date, year, month) => {
    const midMonth = new Intl.DateTimeFormat("pt-PT", { month: "short", year: "numeric" }).format(
      new Date(year, month, 15, 12),
    );
    expect(axisStart(date)).toBe(midMonth);
  });

  it("every month of a year gets a label of its own", () => {
    const labels = Array.from({ length: 12 }, (_, month) => axisStart(`2025-${String(month + 1).padStart(2, "0")}-01`));
    expect(new Set(labels).size).toBe(12);
  });

  it.each([undefined, "", "2025-02-30", "2025-13-01", "amanhã"])(
    "an axis date it cannot read, %j, gives no label",
    (date) => {
      expect(axisStart(date)).toBe("");
    },
  );
});

describe("initials and model icons", () => {
  it.each([
    ["Ana Teste", "AT"],
    ["ana", "A"],
    ["Maria da Graça Silva", "MD"],
    ["123 ana beatriz", "AB"],
    ["  élia   ramos ", "ÉR"],
    ["#1 ", ""],
    ["", ""],
  ])("%j gives %j", (name, initials) => {
    expect(activityInitials(name)).toBe(initials);
  });

  it.each([
    ["Vorn Zell 3", "zap"],
    ["Tiska mini", "orbit"],
    ["Zell e Tiska", "zap"],
    ["zell", "sparkles"],
    ["Orvan", "sparkles"],
  ])("%s draws %s", (name, icon) => {
    expect(modelIcon(name)).toBe(icon);
  });
});

describe("arrow keys on the heatmap", () => {
  it.each([
    [10, "ArrowUp", 9],
    [10, "ArrowDown", 11],
    [10, "ArrowLeft", 3],
    [10, "ArrowRight", 17],
    [0, "ArrowUp", 0],
    [3, "ArrowLeft", 0],
    [360, "ArrowRight", 364],
    [364, "ArrowDown", 364],
    [10, "Enter", null],
    [10, "constructor", null],
  ])("from day %d, %s goes to %j (of 365)", (index, key, next) => {
    expect(movedDay(index, key, 365)).toBe(next);
  });
});

describe("readActivity", () => {
  it.each([null, [], "texto", 5])("is null for an answer that is no record: %j", (answer) => {
    expect(readActivity(answer, "2025-06-01")).toBeNull();
  });

  it("reads missing, negative and non-numeric counts as 0", () => {
    const activity = readActivity(
      {
        name: "Ana",
        totals: { tokens: -5, conversations: "3", requests: Number.POSITIVE_INFINITY },
        peakDayTokens: null,
        currentStreak: -1,
        days: [{ date: "2025-05-30", inputTokens: -10, outputTokens: 20 }, { date: "2025-05-31" }],
        models: [{ name: "Orvan", tokens: -1 }, "solto"],
      },
      "2025-06-01",
    );
    expect(activity).toEqual({
      name: "Ana",
      totals: { tokens: 0, conversations: 0, requests: 0, inputTokens: 0, outputTokens: 0 },
      peakDayTokens: 0,
      currentStreak: 0,
      longestStreak: 0,
      activeDays: 0,
      days: [
        { date: "2025-05-30", inputTokens: 0, outputTokens: 20, requests: 0 },
        { date: "2025-05-31", inputTokens: 0, outputTokens: 0, requests: 0 },
      ],
      models: [{ name: "Orvan", tokens: 0, requests: 0 }],
      timeZone: "",
    });
  });

  it("leaves out days after today and days that are no calendar date", () => {
    const activity = readActivity(
      {
        days: [
          day("2025-05-31", 1),
          day("2025-02-29", 1),
          day("31/05/2025", 1),
          day("2025-06-01", 2),
          day("2025-06-02", 99),
          day("2031-01-01", 99),
        ],
      },
      "2025-06-01",
    );
    expect(activity?.days.map((entry) => entry.date)).toEqual(["2025-05-31", "2025-06-01"]);
  });

  it("keeps a leap year's 366 days and draws no more than 53 weeks of a longer answer", () => {
    const leap = daysWith(new Array<number>(366).fill(1)).map((entry, index) => ({ ...entry, requests: index }));
    expect(readActivity({ days: leap }, "2030-01-01")?.days).toHaveLength(366);
    const long = daysWith(new Array<number>(400).fill(1));
    const drawn = readActivity({ days: long }, "2030-01-01")?.days ?? [];
    expect(drawn).toHaveLength(heatmapDays);
    expect(drawn.at(-1)).toEqual(long.at(-1));
  });
});

describe("dates", () => {
  it.each([
    ["2024-02-29", true],
    ["2025-02-29", false],
    ["2025-04-31", false],
    ["2025-4-1", false],
  ])("%s is a calendar date: %s", (date, valid) => {
    expect(dateAtNoon(date) !== null).toBe(valid);
  });

  it("tells today in the answer's zone, and in this computer's for a zone it does not know", () => {
    const now = new Date("2025-06-01T23:30:00Z");
    expect(todayIn("Europe/Lisbon", now)).toBe("2025-06-02");
    expect(todayIn("America/New_York", now)).toBe("2025-06-01");
    const here = new Intl.DateTimeFormat("en-CA", { year: "numeric", month: "2-digit", day: "2-digit" }).format(now);
    expect(todayIn("Lua/Base", now)).toBe(here);
    expect(todayIn("", now)).toBe(here);
  });
});
