import { formatNumber } from "../format";
import { attentionLabels } from "../texts";
import { sessionStateLabels, tasksTexts } from "./tasksTexts";

/** A session of the list, as the service sends it; only what the list reads is typed. */
export type SessionItem = {
  readonly id: string;
  readonly titulo?: unknown;
  readonly estado?: unknown;
  readonly motivo?: unknown;
  readonly atualizadaEm?: unknown;
  readonly execucoes?: unknown;
  readonly conversationId?: unknown;
  readonly [key: string]: unknown;
};

export type SessionPage = { readonly sessoes: readonly SessionItem[]; readonly nextCursor: string | null };

const text = (value: unknown): string => (typeof value === "string" ? value : "");

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/**
 * One page of the list. The items stay as the service sent them; what the list cannot show (no id, not an
 * object) is left out, so that a malformed answer never takes the dialog down.
 */
export function readSessionPage(answer: unknown): SessionPage {
  if (!isRecord(answer)) return { sessoes: [], nextCursor: null };
  const raw = Array.isArray(answer.sessoes) ? (answer.sessoes as unknown[]) : [];
  const sessoes: SessionItem[] = [];
  for (const item of raw) {
    if (!isRecord(item)) continue;
    const id = typeof item.id === "number" && Number.isFinite(item.id) ? String(item.id) : item.id;
    if (typeof id !== "string" || id === "") continue;
    sessoes.push({ ...item, id });
  }
  const cursor = answer.nextCursor;
  return { sessoes, nextCursor: typeof cursor === "string" && cursor !== "" ? cursor : null };
}

/**
 * A later page after the ones shown. A session that changed between two pages moves up and may come again; it is
 * shown once, where it was first.
 */
export function appendPage(shown: readonly SessionItem[], page: readonly SessionItem[]): SessionItem[] {
  const seen = new Set(shown.map((item) => item.id));
  const added = page.filter((item) => {
    if (seen.has(item.id)) return false;
    seen.add(item.id);
    return true;
  });
  return [...shown, ...added];
}

/** A first page, with any repeated session shown once. */
export function firstPage(page: readonly SessionItem[]): SessionItem[] {
  return appendPage([], page);
}

export const sessionTitle = (item: SessionItem): string => text(item.titulo);

export const sessionConversation = (item: SessionItem): string | null => {
  const id = item.conversationId;
  return typeof id === "string" && id !== "" ? id : null;
};

/** The session's state in words: why it waits for the user when that has a label, else its `estado`. */
export function sessionStateText(item: SessionItem): string {
  const motivo = text(item.motivo);
  const reason = Object.hasOwn(attentionLabels, motivo) ? attentionLabels[motivo as keyof typeof attentionLabels] : "";
  if (reason) return reason;
  const estado = text(item.estado);
  return (Object.hasOwn(sessionStateLabels, estado) ? sessionStateLabels[estado] : undefined) ?? estado;
}

/** The state line: the state, and how many runs the session had when more than one. */
export function sessionStateLine(item: SessionItem): string {
  const runs = typeof item.execucoes === "number" && Number.isFinite(item.execucoes) ? item.execucoes : 0;
  return sessionStateText(item) + (runs > 1 ? tasksTexts.runs(formatNumber(runs)) : "");
}
