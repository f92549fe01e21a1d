// Short forms of a tool's command and duration.

import { formatNumber } from "../format";
import { moreLines } from "./activityTexts";

const COMMAND_LINES = 10;
const COMMAND_MAX = 1500;

/** The first 10 lines of a command, with a count of the rest; cut to 1,500 characters. */
export function shortCommand(text: string): string {
  const lines = text.split("\n");
  let shown = lines.slice(0, COMMAND_LINES).join("\n");
  if (lines.length > COMMAND_LINES) shown += `\n${moreLines(lines.length - COMMAND_LINES)}`;
  const points = Array.from(shown);
  return points.length > COMMAND_MAX ? `${points.slice(0, COMMAND_MAX).join("")}…` : shown;
}

/** "" for none or 0, "<s> s" below a minute, else "<m> min". */
export function shortDuration(ms: number | null | undefined): string {
  if (ms === null || ms === undefined || !Number.isFinite(ms) || ms <= 0) return "";
  if (ms < 60000) return `${Math.max(1, Math.round(ms / 1000))} s`;
  return `${Math.round(ms / 60000)} min`;
}

/** A command's run time with one decimal and a decimal comma: 1250 → "1,3 s". */
export function commandDuration(ms: number): string {
  return `${formatNumber(Math.round(ms / 100) / 10)} s`;
}
