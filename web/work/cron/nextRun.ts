import { matchesDay, parseCron } from "./parseCron";
import type { ParsedCron } from "./parseCron";
import { checkTimeZone, wallAsUtc, wallClock, zonedInstant } from "./zonedTime";

const DAY_MS = 86_400_000;
/** Eight years of days: long enough for the next 29 February. */
const MAX_DAYS = 366 * 8;
const MAX_RUNS = 500;

export type CronInput = string | ParsedCron;

function toMs(instant: Date | number): number {
  const ms = instant instanceof Date ? instant.getTime() : instant;
  return Number.isNaN(new Date(ms).getTime()) ? Number.NaN : ms;
}

/**
 * The first run strictly after `after`, or null when none comes within eight years. Throws `ErroCron` for a
 * bad expression or a zone the platform does not know.
 */
export function nextRun(cron: CronInput, zone: string, after: Date | number): Date | null {
  const parsed = typeof cron === "string" ? parseCron(cron) : cron;
  checkTimeZone(zone);
  const afterMs = toMs(after);
  if (Number.isNaN(afterMs)) return null;
  const start = wallClock(afterMs, zone);
  const startMinute = start.hour * 60 + start.minute;
  const firstDay = wallAsUtc({ ...start, hour: 0, minute: 0 });
  for (let i = 0; i < MAX_DAYS; i++) {
    const date = new Date(firstDay + i * DAY_MS);
    const year = date.getUTCFullYear();
    const month = date.getUTCMonth() + 1;
    const day = date.getUTCDate();
    if (!matchesDay(parsed, month, day, date.getUTCDay())) continue;
    for (const hour of parsed.horas) {
      for (const minute of parsed.minutos) {
        // On the first day a wall time up to `after`'s own is first shown no later than `after`.
        if (i === 0 && hour * 60 + minute <= startMinute) continue;
        const instant = zonedInstant({ year, month, day, hour, minute }, zone);
        if (instant > afterMs) return new Date(instant);
      }
    }
  }
  return null;
}

/** Up to `n` (at most 500) successive runs after `from`, each strictly after the one before. */
export function nextRuns(cron: CronInput, zone: string, from: Date | number, n: number): Date[] {
  const count = Math.min(Math.floor(n), MAX_RUNS);
  if (!(count > 0)) return [];
  const parsed = typeof cron === "string" ? parseCron(cron) : cron;
  const runs: Date[] = [];
  let after: Date | number = from;
  while (runs.length < count) {
    const run = nextRun(parsed, zone, after);
    if (run === null) break;
    runs.push(run);
    after = run;
  }
  return runs;
}

/** The smallest gap in milliseconds between consecutive runs among the next `n`; Infinity with fewer than two. */
export function minRunInterval(cron: CronInput, zone: string, from: Date | number = Date.now(), n = 120): number {
  const runs = nextRuns(cron, zone, from, n);
  let smallest = Number.POSITIVE_INFINITY;
  for (let i = 1; i < runs.length; i++) {
    smallest = Math.min(smallest, (runs[i] as Date).getTime() - (runs[i - 1] as Date).getTime());
  }
  return smallest;
}
