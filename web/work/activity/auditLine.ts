// One audit-log entry as its label, time and detail line.

import type { AuditEntry } from "../records";
import { auditTexts } from "./activityTexts";

export interface AuditLine {
  readonly label: string;
  readonly time: string;
  readonly detail: string;
}

const TIME = new Intl.DateTimeFormat("pt-PT", {
  hour: "2-digit",
  minute: "2-digit",
  second: "2-digit",
  hourCycle: "h23",
});

/** A value as shown: a string as it is, null or absent as nothing, anything else as JSON text. */
function shown(value: unknown): string {
  if (typeof value === "string") return value;
  if (value === null || value === undefined) return "";
  return JSON.stringify(value);
}

function timeOf(at: unknown): string {
  if (typeof at !== "string" && typeof at !== "number") return "";
  const date = new Date(at);
  return Number.isNaN(date.getTime()) ? "" : TIME.format(date);
}

function who(by: unknown): string {
  const text = shown(by);
  if (text === "revisor") return auditTexts.reviewer;
  if (text === "site") return auditTexts.alwaysSite;
  return text === "" ? "" : auditTexts.you;
}

export function auditLine(entry: AuditEntry): AuditLine {
  const kind = shown(entry.kind);
  const parts: string[] = [];
  if (kind === "decision") {
    const decision = shown(entry.decision);
    const label = auditTexts.decisions[decision] ?? decision;
    parts.push([label, who(entry.by)].filter((part) => part !== "").join(" · "));
  }
  const action = shown(entry.action);
  parts.push(auditTexts.actions[action] ?? action);
  parts.push(shown(entry.text) || shown(entry.url));
  const value = shown(entry.value);
  if (value !== "") parts.push(`"${value}"`);
  if (entry.executed === true) parts.push(auditTexts.executed);
  else if (entry.executed === false) parts.push(auditTexts.notExecuted);
  parts.push(shown(entry.reason));
  parts.push(shown(entry.message) || shown(entry.error));
  const always = shown(entry.always);
  if (always !== "") parts.push(auditTexts.alwaysIn + always);
  return {
    label: auditTexts.kinds[kind] ?? kind,
    time: timeOf(entry.at),
    detail: parts.filter((part) => part !== "").join(" · "),
  };
}
