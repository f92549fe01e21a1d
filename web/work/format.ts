// Texts built from task data. Numbers use the pt-PT conventions of the whole interface.

import { codePointLength, cutCodePoints } from "./codePoints";

const NUMBER_FORMAT = new Intl.NumberFormat("pt-PT", { maximumFractionDigits: 2 });

/** A number as pt-PT writes it ("1,5", "12 345"). */
export function formatNumber(n: number): string {
  return NUMBER_FORMAT.format(n);
}

/** "12 s", "3 min", "3 min 5 s" (with seconds), "2 h 5 min", "1 h". */
export function formatDuration(ms: number, withSeconds = false): string {
  const s = Math.max(1, Math.round(ms / 1000) || 0);
  if (s < 60) return `${formatNumber(s)} s`;
  const m = Math.floor(s / 60);
  if (m < 60) return withSeconds && s % 60 !== 0 ? `${formatNumber(m)} min ${s % 60} s` : `${formatNumber(m)} min`;
  const h = Math.floor(m / 60);
  return m % 60 === 0 ? `${formatNumber(h)} h` : `${formatNumber(h)} h ${m % 60} min`;
}

function parseUrl(text: string): URL | null {
  try {
    return new URL(text);
  } catch {
    return null;
  }
}

function withoutWww(host: string): string {
  return host.startsWith("www.") ? host.slice(4) : host;
}

/** A page address cut to about `max` characters: host, then as much of the path as fits. */
export function shortUrl(url: string, max = 38): string {
  const parsed = parseUrl(url);
  if (parsed === null) {
    return codePointLength(url) <= max ? url : `${cutCodePoints(url, max - 1)}…`;
  }
  const host = withoutWww(parsed.hostname);
  const path = parsed.pathname.replace(/\/+$/, "");
  if (codePointLength(host + path) <= max) return host + path;
  const segments = path.split("/").filter((segment) => segment !== "");
  const last = segments.at(-1) ?? "";
  const candidate = `${host}/…/${last}`;
  if (codePointLength(candidate) <= max) return segments.length > 1 ? candidate : `${host}/${last}`;
  return `${host}/…/${cutCodePoints(last, Math.max(4, max - codePointLength(host) - 5))}…`;
}

/** The host of a page without "www."; for text that is no URL, the text up to its first "/". */
export function pageHost(url: string): string {
  const parsed = parseUrl(url);
  if (parsed !== null) return withoutWww(parsed.hostname);
  const rest = url.replace(/^https?:\/\//, "");
  const slash = rest.indexOf("/");
  return slash < 0 ? rest : rest.slice(0, slash);
}
