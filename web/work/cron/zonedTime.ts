import { ErroCron } from "./ErroCron";
import { defaultTimeZone } from "./cronTables";

/** A wall-clock time in some zone, to the minute; `month` runs from 1. */
export interface WallTime {
  readonly year: number;
  readonly month: number;
  readonly day: number;
  readonly hour: number;
  readonly minute: number;
}

const MINUTE_MS = 60_000;
const HOUR_MS = 3_600_000;
const MAX_ZONE_LENGTH = 64;

const wallFormatters = new Map<string, Intl.DateTimeFormat>();

function wallFormatter(zone: string): Intl.DateTimeFormat {
  let formatter = wallFormatters.get(zone);
  if (formatter === undefined) {
    // hourCycle h23: some engines write midnight as "24" with hour12 false.
    formatter = new Intl.DateTimeFormat("en-US", {
      timeZone: zone,
      hourCycle: "h23",
      era: "short",
      year: "numeric",
      month: "numeric",
      day: "numeric",
      hour: "numeric",
      minute: "numeric",
    });
    wallFormatters.set(zone, formatter);
  }
  return formatter;
}

/** A zone name that the platform's time-zone formatter accepts. */
export function isValidTimeZone(zone: unknown): zone is string {
  if (typeof zone !== "string" || zone === "" || zone.length > MAX_ZONE_LENGTH) return false;
  try {
    wallFormatter(zone);
    return true;
  } catch {
    return false;
  }
}

export function checkTimeZone(zone: unknown): asserts zone is string {
  if (!isValidTimeZone(zone)) throw new ErroCron(`Fuso horário desconhecido: ${String(zone)}.`);
}

/** Milliseconds of a wall time read as if it were UTC; years below 100 stay as they are. */
export function wallAsUtc(wall: WallTime): number {
  const date = new Date(0);
  date.setUTCFullYear(wall.year, wall.month - 1, wall.day);
  date.setUTCHours(wall.hour, wall.minute, 0, 0);
  return date.getTime();
}

/** The wall clock of an instant in a zone. */
export function wallClock(instant: number, zone: string): WallTime {
  let year = 0;
  let month = 0;
  let day = 0;
  let hour = 0;
  let minute = 0;
  let beforeChrist = false;
  for (const part of wallFormatter(zone).formatToParts(instant)) {
    switch (part.type) {
      case "year":
        year = Number(part.value);
        break;
      case "month":
        month = Number(part.value);
        break;
      case "day":
        day = Number(part.value);
        break;
      case "hour":
        hour = Number(part.value);
        break;
      case "minute":
        minute = Number(part.value);
        break;
      case "era":
        beforeChrist = part.value === "BC" || part.value === "B";
        break;
      default:
        break;
    }
  }
  return { year: beforeChrist ? 1 - year : year, month, day, hour, minute };
}

function wallMs(instant: number, zone: string): number {
  return wallAsUtc(wallClock(instant, zone));
}

/** The zone's offset from UTC at an instant, in milliseconds. */
export function zoneOffset(instant: number, zone: string): number {
  return wallMs(instant, zone) - Math.floor(instant / MINUTE_MS) * MINUTE_MS;
}

/**
 * The instant at which the zone's clock shows `wall`. In the hour that repeats when clocks go back it is the
 * first occurrence; in the gap when clocks go forward, the first minute after the gap.
 */
export function zonedInstant(wall: WallTime, zone: string): number {
  const w = wallAsUtc(wall);
  const early = w - zoneOffset(w - 14 * HOUR_MS, zone);
  const late = w - zoneOffset(w + 14 * HOUR_MS, zone);
  const candidates = early === late ? [early] : [Math.min(early, late), Math.max(early, late)];
  for (const candidate of candidates) {
    if (wallMs(candidate, zone) === w) return candidate;
  }
  let low = candidates[0] as number;
  let high = candidates[candidates.length - 1] as number;
  if (wallMs(high, zone) <= w) high = low + 4 * HOUR_MS;
  while (high - low > MINUTE_MS) {
    const mid = low + Math.floor((high - low) / 2 / MINUTE_MS) * MINUTE_MS;
    if (wallMs(mid, zone) > w) high = mid;
    else low = mid;
  }
  return high;
}

const runTimeFormatters = new Map<string, Intl.DateTimeFormat>();

/**
 * A run time as pt-PT writes it in the zone: short weekday, day and month, hour and minute. Never throws: a
 * zone the platform does not know, or a text that is no time, gives the text as the service sent it.
 */
export function formatRunTime(iso: string | Date, zone: string = defaultTimeZone): string {
  const date = iso instanceof Date ? iso : new Date(iso);
  const asSent = iso instanceof Date ? (Number.isNaN(date.getTime()) ? "" : date.toISOString()) : iso;
  if (Number.isNaN(date.getTime()) || !isValidTimeZone(zone)) return asSent;
  let formatter = runTimeFormatters.get(zone);
  if (formatter === undefined) {
    formatter = new Intl.DateTimeFormat("pt-PT", {
      timeZone: zone,
      weekday: "short",
      day: "2-digit",
      month: "2-digit",
      hour: "2-digit",
      minute: "2-digit",
      hourCycle: "h23",
    });
    runTimeFormatters.set(zone, formatter);
  }
  return formatter.format(date);
}
