// Lenient readers of a tool call's arguments: the model's JSON is taken in whatever form it came.
import type { ToolResult } from "./agentTypes";

/** The text form of an argument; missing or null is an empty text. */
export function textArg(args: Record<string, unknown>, key: string): string {
  const value = args[key];
  if (value === undefined || value === null) return "";
  if (typeof value === "string") return value;
  if (typeof value === "number" || typeof value === "boolean" || typeof value === "bigint") return String(value);
  try {
    // Objects and arrays, as the JSON arguments give them.
    return typeof value === "object" ? JSON.stringify(value) : "";
  } catch {
    return "";
  }
}

/** A number argument; what is not a number, or is 0, counts as absent. */
export function numberArg(args: Record<string, unknown>, key: string): number | undefined {
  const value = Number(args[key]);
  return Number.isNaN(value) || value === 0 ? undefined : value;
}

/** The first `max` UTF-16 units of the text, never splitting a surrogate pair. */
export function cutText(text: string, max: number): string {
  if (text.length <= max) return text;
  const code = text.charCodeAt(max - 1);
  return text.slice(0, code >= 0xd800 && code <= 0xdbff ? max - 1 : max);
}

export function failure(output: string): ToolResult {
  return { output, isError: true };
}
