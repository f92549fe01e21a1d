// The figures the activity view derives from the service's answer. Numbers and dates go through Intl in pt-PT.

import { activityTexts as t } from "./activityTexts";

export type ActivityDay = { date: string; inputTokens: number; outputTokens: number; requests: number };
export type ActivityModel = { name: string; tokens: number; requests: number };
export type ProfileActivity = {
  name: string;
  totals: { tokens: number; conversations: number; requests: number; inputTokens: number; outputTokens: number };
  peakDayTokens: number;
  currentStreak: number;
  longestStreak: number;
  activeDays: number;
  days: ActivityDay[];
  models: ActivityModel[];
  timeZone: string;
};
export type ChartMode = "daily" | "weekly" | "cumulative";
export type ActivityBar = { date: string; value: number };

/** The heatmap holds 53 weeks; older days of a longer answer are not drawn. */
export const heatmapDays = 7 * 53;

const numberFormat = new Intl.NumberFormat("pt-PT");
const compactFormat = new Intl.NumberFormat("pt-PT", { notation: "compact", maximumFractionDigits: 1 });
const monthFormat = new Intl.DateTimeFormat("pt-PT", { month: "short", year: "numeric", timeZone: "UTC" });

export const fullNumber = (value: number): string => numberFormat.format(value);
export const compactNumber = (value: number): string => compactFormat.format(value);

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value: unknown): string => (typeof value === "string" ? value : "");
/** A count as the view shows it: a missing, negative or non-finite value counts as none. */
const count = (value: unknown): number =>
  typeof value === "number" && Number.isFinite(value) && value > 0 ? value : 0;
const datePattern = /^(\d{4})-(\d{2})-(\d{2})$/;

/** Noon UTC of a YYYY-MM-DD date, or null when it is no calendar date. */
export function dateAtNoon(date: string): Date | null {
  const match = datePattern.exec(date);
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  const at = new Date(Date.UTC(year, month - 1, day, 12));
  return at.getUTCFullYear() === year && at.getUTCMonth() === month - 1 && at.getUTCDate() === day ? at : null;
}

/** Today's date (YYYY-MM-DD) in a time zone; an unknown zone falls back to this computer's. */
export function todayIn(timeZone: string, now: Date = new Date()): string {
  // From the parts: a locale's own date pattern may change with the engine's ICU.
  const format = (zone: string | undefined) => {
    const parts = new Intl.DateTimeFormat("en-US", {
      timeZone: zone,
      year: "numeric",
      month: "2-digit",
      day: "2-digit",
      numberingSystem: "latn",
    }).formatToParts(now);
    const part = (type: Intl.DateTimeFormatPartTypes) => parts.find((entry) => entry.type === type)?.value ?? "";
    return `${part("year").padStart(4, "0")}-${part("month")}-${part("day")}`;
  };
  try {
    return format(timeZone || undefined);
  } catch {
    return format(undefined);
  }
}

/**
 * The answer as the view draws it, or null when it is no record. Days that are no calendar date or lie after
 * `today` are left out; every missing or negative count reads as 0.
 */
export function readActivity(answer: unknown, today?: string): ProfileActivity | null {
  if (!isRecord(answer)) return null;
  const totals = isRecord(answer.totals) ? answer.totals : {};
  const timeZone = text(answer.timeZone);
  const lastDay = today ?? todayIn(timeZone);
  const days: ActivityDay[] = [];
  for (const entry of Array.isArray(answer.days) ? (answer.days as unknown[]) : []) {
    if (!isRecord(entry)) continue;
    const date = text(entry.date);
    if (!dateAtNoon(date) || date > lastDay) continue;
    days.push({
      date,
      inputTokens: count(entry.inputTokens),
      outputTokens: count(entry.outputTokens),
      requests: count(entry.requests),
    });
  }
  const models: ActivityModel[] = [];
  for (const entry of Array.isArray(answer.models) ? (answer.models as unknown[]) : []) {
    if (!isRecord(entry)) continue;
    models.push({ name: text(entry.name), tokens: count(entry.tokens), requests: count(entry.requests) });
  }
  return {
    name: text(answer.name),
    totals: {
      tokens: count(totals.tokens),
      conversations: count(totals.conversations),
      requests: count(totals.requests),
      inputTokens: count(totals.inputTokens),
      outputTokens: count(totals.outputTokens),
    },
    peakDayTokens: count(answer.peakDayTokens),
    currentStreak: count(answer.currentStreak),
    longestStreak: count(answer.longestStreak),
    activeDays: count(answer.activeDays),
    days: days.slice(-heatmapDays),
    models,
    timeZone,
  };
}

export const dayTotal = (day: ActivityDay): number => day.inputTokens + day.outputTokens;

/** The heatmap level (0 to 4) of a day's total against the period's largest. */
export function heatLevel(total: number, largest: number): number {
  if (total <= 0) return 0;
  return Math.min(4, Math.max(1, Math.ceil((4 * total) / Math.max(1, largest))));
}

export function dayLevels(days: readonly ActivityDay[]): number[] {
  const totals = days.map(dayTotal);
  const largest = Math.max(1, ...totals);
  return totals.map((total) => heatLevel(total, largest));
}

/** Weeks of seven days from the first day, each dated by its first day; cumulative bars hold the running sum. */
export function weekBars(days: readonly ActivityDay[], mode: "weekly" | "cumulative"): ActivityBar[] {
  const bars: ActivityBar[] = [];
  let running = 0;
  for (let start = 0; start < days.length; start += 7) {
    const week = days.slice(start, start + 7);
    const sum = week.reduce((total, day) => total + dayTotal(day), 0);
    running += sum;
    bars.push({ date: week[0]?.date ?? "", value: mode === "cumulative" ? running : sum });
  }
  return bars;
}

/** Bar heights in per cent of the tallest bar, never below 3. */
export function barHeights(bars: readonly ActivityBar[]): number[] {
  const largest = Math.max(1, ...bars.map((bar) => bar.value));
  return bars.map((bar) => Math.max(3, (100 * bar.value) / largest));
}

/** Up to two initials: the first character of each of the first two words that hold a letter. */
export function activityInitials(name: string): string {
  return name
    .split(/\s+/u)
    .filter((word) => /\p{L}/u.test(word))
    .slice(0, 2)
    .map((word) => (Array.from(word)[0] ?? "").toLocaleUpperCase("pt-PT"))
    .join("");
}

export function modelIcon(name: string): "zap" | "orbit" | "sparkles" {
  if (name.includes("Zell")) return "zap";
  if (name.includes("Tiska")) return "orbit";
  return "sparkles";
}

/** The month and year that the axis starts with, or the empty text for a date it cannot read. */
export function axisStart(date: string | undefined): string {
  const at = date === undefined ? null : dateAtNoon(date);
  return at ? monthFormat.format(at) : "";
}

export const dayLabel = (day: ActivityDay): string =>
  `${day.date}: ${fullNumber(dayTotal(day))}${t.tokens}, ${fullNumber(day.requests)}${t.requests}`;
export const dayTooltip = (day: ActivityDay): string => `${day.date} · ${fullNumber(dayTotal(day))}${t.tokens}`;
export const dayNote = (day: ActivityDay): string =>
  `${day.date} · ${fullNumber(dayTotal(day))}${t.tokens} · ${String(day.requests)}${t.requests}`;

export function barLabel(bar: ActivityBar, mode: "weekly" | "cumulative"): string {
  const lead = mode === "weekly" ? t.weeklyBar : t.cumulativeBar;
  return `${lead} ${bar.date}: ${fullNumber(bar.value)}${t.tokens}`;
}
export const barTooltip = (bar: ActivityBar): string => `${bar.date} · ${fullNumber(bar.value)}${t.tokens}`;
export const barNote = (bar: ActivityBar): string => `${bar.date}: ${fullNumber(bar.value)}${t.tokens}`;

/** The note under the chart: the chosen day, else the clicked bar, else the active days, else the invitation. */
export function chartNote(selectedDay: ActivityDay | null, barText: string | null, activeDays: number): string {
  if (selectedDay) return dayNote(selectedDay);
  if (barText !== null) return barText;
  if (activeDays > 0) return `${fullNumber(activeDays)}${t.activeDays}`;
  return t.noActivity;
}

const arrowSteps: Readonly<Record<string, number>> = { ArrowUp: -1, ArrowDown: 1, ArrowLeft: -7, ArrowRight: 7 };

/** Where an arrow key moves the heatmap's selection: a day back or on, a week back or on, within the period. */
export function movedDay(index: number, key: string, length: number): number | null {
  const step = Object.hasOwn(arrowSteps, key) ? arrowSteps[key] : undefined;
  if (step === undefined || length === 0) return null;
  return Math.min(length - 1, Math.max(0, index + step));
}
