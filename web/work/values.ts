// The value rules shared by every validator of the service's task records. None of them throws.

export type JsonObject = { readonly [key: string]: unknown };

export function isObject(value: unknown): value is JsonObject {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function decimalText(n: number): string {
  // String() writes large integers with an exponent; ids are compared as the service wrote them.
  return Number.isInteger(n) && Math.abs(n) >= 1e21 ? BigInt(n).toString() : String(n);
}

/** A string as it is, or a finite number as its decimal text; anything else is absent. */
export function readText(value: unknown): string | undefined {
  if (typeof value === "string") return value;
  if (typeof value === "number" && Number.isFinite(value)) return decimalText(value);
  return undefined;
}

/** Like `readText`, but an empty text counts as absent: an empty id would address a list endpoint. */
export function readId(value: unknown): string | undefined {
  const text = readText(value);
  return text === "" ? undefined : text;
}

const DECIMAL = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:e[+-]?\d+)?$/i;

/** A finite number, or a string that is exactly a finite decimal number (white space around it allowed). */
export function readNumber(value: unknown): number | undefined {
  if (typeof value === "number") return Number.isFinite(value) ? value : undefined;
  if (typeof value !== "string") return undefined;
  const text = value.trim();
  if (!DECIMAL.test(text)) return undefined;
  const n = Number(text);
  return Number.isFinite(n) ? n : undefined;
}

/** The string items of an array, in order; anything else gives the empty list. */
export function readTextList(value: unknown): string[] {
  return Array.isArray(value) ? value.filter((item): item is string => typeof item === "string") : [];
}

export function readBool(value: unknown): boolean {
  return value === true;
}

/** An epoch-milliseconds number as ISO text; `undefined` outside the range that a date can hold. */
export function isoFromEpochMs(ms: number): string | undefined {
  const date = new Date(ms);
  return Number.isNaN(date.getTime()) ? undefined : date.toISOString();
}

/** A shallow copy that keeps every key, `__proto__` included, as an own data property. */
export function copyOf(source: JsonObject): Record<string, unknown> {
  return { ...source };
}

/** Sets `key` to the text of `value`, or removes it when the value is no text. */
export function keepText(target: Record<string, unknown>, key: string, value: unknown): void {
  const text = readText(value);
  if (text === undefined) delete target[key];
  else target[key] = text;
}

/** Keeps `key` only when its value is a string (numbers are not turned into text). */
export function keepString(target: Record<string, unknown>, key: string): void {
  if (Object.hasOwn(target, key) && typeof target[key] !== "string") delete target[key];
}
