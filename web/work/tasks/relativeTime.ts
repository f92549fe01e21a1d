const DAY_MS = 86_400_000;

type Part = "time" | "weekday" | "day" | "month";

const partOptions: Readonly<Record<Part, Intl.DateTimeFormatOptions>> = {
  time: { hour: "2-digit", minute: "2-digit", hourCycle: "h23" },
  weekday: { weekday: "short" },
  day: { day: "numeric" },
  month: { month: "short" },
};

// A list of hundreds of sessions formats every row again on each page; making a formatter costs far more than using one.
const formatters = new Map<string, Intl.DateTimeFormat>();

function format(part: Part, at: Date, timeZone: string | undefined): string {
  const key = `${part} ${timeZone ?? ""}`;
  let formatter = formatters.get(key);
  if (!formatter) {
    formatter = new Intl.DateTimeFormat("pt-PT", { ...partOptions[part], timeZone });
    formatters.set(key, formatter);
  }
  return formatter.format(at);
}

/**
 * When a session last changed, as the list shows it: the time of day within a day, the weekday within a week,
 * else the day and month. Empty for a text that is not a date.
 */
export function relativeTime(iso: string, now: number = Date.now(), timeZone?: string): string {
  const at = new Date(iso);
  const time = at.getTime();
  if (Number.isNaN(time)) return "";
  const days = Math.floor((now - time) / DAY_MS);
  if (days < 1) return format("time", at, timeZone);
  if (days < 7) return format("weekday", at, timeZone);
  // pt-PT joins a day and a short month as "15/12"; the list wants the month's name, so the two are made apart.
  return `${format("day", at, timeZone)} ${format("month", at, timeZone)}`;
}
