import type { PlanItem } from "../code";
import type { WorkEvent, WorkTaskSession } from "./records";

export interface PlanStep {
  /** 1-based position of the step under way. */
  readonly atual: number;
  readonly total: number;
}

/** The step under way: the first one in progress, else the first pending; null when neither exists. */
export function currentPlanStep(items: readonly PlanItem[]): PlanStep | null {
  let index = items.findIndex((item) => item.status === "in_progress");
  if (index < 0) index = items.findIndex((item) => item.status === "pending");
  return index < 0 ? null : { atual: index + 1, total: items.length };
}

export type TerminalStatus = "done" | "error" | "stopped";

export interface TerminalState {
  readonly estado: TerminalStatus;
  readonly motivo?: string;
  readonly nota?: string;
  readonly resumo?: string;
}

function isTerminal(status: unknown): status is TerminalStatus {
  return status === "done" || status === "error" || status === "stopped";
}

/** The end that the events already show while the task record may still say the task is working. */
export function terminalFromEvents(
  events: readonly WorkEvent[],
  session: WorkTaskSession | null,
  taskId: string,
): TerminalState | null {
  for (let i = events.length - 1; i >= 0; i--) {
    const event = events[i] as WorkEvent;
    if (event.tipo !== "estado") continue;
    if (event.tarefa !== undefined && event.tarefa !== taskId) continue;
    if (!isTerminal(event.estado)) return null;
    const state: { estado: TerminalStatus; motivo?: string; nota?: string; resumo?: string } = { estado: event.estado };
    if (typeof event.motivo === "string") state.motivo = event.motivo;
    if (typeof event.nota === "string") state.nota = event.nota;
    if (typeof event.resumo === "string") state.resumo = event.resumo;
    return state;
  }
  if (session !== null && session.tarefa === taskId && isTerminal(session.estado)) return { estado: session.estado };
  return null;
}

/** The text of the newest final answer of the agent; empty when there is none. */
export function lastFinalAgentText(events: readonly WorkEvent[]): string {
  for (let i = events.length - 1; i >= 0; i--) {
    const event = events[i] as WorkEvent;
    if (event.tipo === "mensagem" && event.autor === "agente" && event.final === true) return event.texto ?? "";
  }
  return "";
}

const RESUME_MARKS = ["retomada", "retoma", "retomado"];
const RESUME_WORDS = new Set([
  "retomada",
  "retomado",
  "retomar",
  "retoma",
  "reinicio",
  "reinício",
  "recuperada",
  "recuperado",
]);

function isResumeWord(value: unknown): boolean {
  return typeof value === "string" && RESUME_WORDS.has(value.toLowerCase());
}

/** A step or status event that says the work resumed. */
export function isResumeEvent(event: WorkEvent): boolean {
  if (event.tipo !== "passo" && event.tipo !== "estado") return false;
  return RESUME_MARKS.some((mark) => event[mark] === true) || isResumeWord(event.motivo) || isResumeWord(event.origem);
}

// Sentences that the service meant for the model, not for the user; each phrase starts at a word boundary.
const NOT_WORD_BEFORE = "(?<![\\p{L}\\p{N}_])";
const NOT_WORD_AFTER = "(?![\\p{L}\\p{N}_])";
const DIRECTIVE = new RegExp(
  NOT_WORD_BEFORE +
    "(?:diz ao utilizador|diz-lhe ao utilizador|explica ao utilizador" +
    `|na resposta${NOT_WORD_AFTER}|na tua resposta${NOT_WORD_AFTER}` +
    "|nota para a resposta|não repitas|não voltes a|responde já|usa as que existem)",
  "iu",
);
const SENTENCE_END = /(?<=[.!?…])\s+/u;

/** Drops the sentences of an error or note that are addressed to the model. */
export function stripModelDirectives(text: string): string {
  if (!DIRECTIVE.test(text)) return text;
  return text
    .split(/\r?\n/)
    .map((line) =>
      line
        .split(SENTENCE_END)
        .filter((sentence) => sentence.trim() !== "" && !DIRECTIVE.test(sentence))
        .join(" "),
    )
    .filter((line) => line !== "")
    .join("\n");
}
