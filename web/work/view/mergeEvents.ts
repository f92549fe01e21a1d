// Every source of a task's events (polling, the full load, the stream) goes through this one merge.

import type { PlanItem } from "../../code";
import { readWorkEvents } from "../eventValidators";
import type { WorkEvent } from "../records";

export const KEPT_EVENTS = 400;
export const LIVE_OUTPUT_MAX = 4000;

export interface EventLog {
  readonly events: readonly WorkEvent[];
  readonly lastSeq: number;
  readonly filesVersion: number;
  /** The running output of each tool call, by call id. */
  readonly liveOutput: Readonly<Record<string, string>>;
  /** The newest plan an event brought, or null when none did. */
  readonly plan: readonly PlanItem[] | null;
}

export const emptyEventLog: EventLog = { events: [], lastSeq: 0, filesVersion: 0, liveOutput: {}, plan: null };

function lastCodePoints(text: string, max: number): string {
  const points = Array.from(text);
  return points.length <= max ? text : points.slice(-max).join("");
}

/**
 * Adds the valid events of `raw` that belong to the task and are new by `seq`, in `seq` order, keeping the newest
 * 400. `lastSeq` follows every valid event, other tasks' too, so that the next read starts after them.
 */
export function mergeEvents(log: EventLog, raw: unknown, taskId: string): EventLog {
  const valid = readWorkEvents(raw);
  if (valid.length === 0) return log;
  const lastSeq = Math.max(log.lastSeq, ...valid.map((event) => event.seq));
  const known = new Set(log.events.map((event) => event.seq));
  const fresh: WorkEvent[] = [];
  for (const event of valid) {
    if (event.tarefa !== undefined && event.tarefa !== taskId) continue;
    if (known.has(event.seq)) continue;
    known.add(event.seq);
    fresh.push(event);
  }
  if (fresh.length === 0) return lastSeq === log.lastSeq ? log : { ...log, lastSeq };
  const events = [...log.events, ...fresh].sort((a, b) => a.seq - b.seq).slice(-KEPT_EVENTS);
  let { filesVersion, plan } = log;
  let liveOutput = log.liveOutput;
  for (const event of fresh) {
    if (event.tipo === "ficheiro") filesVersion = log.filesVersion + 1;
    if (event.tipo === "plano") plan = event.itens ?? [];
    if (event.tipo === "ferramenta" && event.fase === "progresso" && event.saida && event.chamada) {
      const before = liveOutput[event.chamada] ?? "";
      liveOutput = { ...liveOutput, [event.chamada]: lastCodePoints(before + event.saida, LIVE_OUTPUT_MAX) };
    }
  }
  // Output of calls no longer among the kept events goes too.
  const calls = new Set(events.map((event) => event.chamada).filter((call) => call !== undefined));
  if (Object.keys(liveOutput).some((call) => !calls.has(call))) {
    liveOutput = Object.fromEntries(Object.entries(liveOutput).filter(([call]) => calls.has(call)));
  }
  return { events, lastSeq, filesVersion, liveOutput, plan };
}
