import { isReasoningLevel } from "./reasoningModes";
import type { ReasoningLevel } from "./records";

// The per-user memory of the chosen model, one JSON record under `vn-modelo` in local storage.

export const modelMemoryKey = "vn-modelo";
export const maxRememberedConversations = 100;

export type ModelChoice = { model: string; reasoning: ReasoningLevel };

export type MemoriaDeModelos = {
  /** The owner's e-mail in lower case. */
  u: string;
  padrao?: string;
  ultimo?: ModelChoice;
  /** Conversation id to choice, oldest first. */
  conversas?: Record<string, ModelChoice>;
};

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** The user's record; another user's, a missing or an unreadable one counts as empty. */
export function lerMemoria(email: string): MemoriaDeModelos {
  const owner = email.toLowerCase();
  try {
    const stored: unknown = JSON.parse(localStorage.getItem(modelMemoryKey) ?? "null");
    if (isObject(stored) && stored.u === owner) return stored as MemoriaDeModelos;
  } catch {
    // Unreadable storage or JSON: the user starts afresh.
  }
  return { u: owner };
}

function guardarMemoria(memoria: MemoriaDeModelos): void {
  try {
    localStorage.setItem(modelMemoryKey, JSON.stringify(memoria));
  } catch {
    // A full or refused storage only loses the memory.
  }
}

/** A stored choice usable now: its model among the allowed ones; an unknown reasoning level becomes "off". */
export function validChoice(value: unknown, allowed: readonly string[]): ModelChoice | null {
  if (!isObject(value) || typeof value.model !== "string" || !allowed.includes(value.model)) return null;
  return { model: value.model, reasoning: isReasoningLevel(value.reasoning) ? value.reasoning : "off" };
}

/**
 * The choice a conversation opens with: its own stored one; for a new conversation the default model with the last
 * reasoning level; else, on the first choice only, the last one used. Null keeps the current choice.
 */
export function escolhaInicial(
  memoria: MemoriaDeModelos,
  conversationId: string | null,
  allowed: readonly string[],
  first: boolean,
): ModelChoice | null {
  if (conversationId !== null) {
    const own = validChoice(isObject(memoria.conversas) ? memoria.conversas[conversationId] : undefined, allowed);
    if (own) return own;
  } else {
    const reasoning =
      isObject(memoria.ultimo) && isReasoningLevel(memoria.ultimo.reasoning) ? memoria.ultimo.reasoning : "off";
    const byDefault = validChoice({ model: memoria.padrao, reasoning }, allowed);
    if (byDefault) return byDefault;
  }
  return first ? validChoice(memoria.ultimo, allowed) : null;
}

/** The record after a choice: the last one, and the conversation's entry moved to the end, at most 100 kept. */
export function lembrarEscolha(
  memoria: MemoriaDeModelos,
  conversationId: string | null,
  choice: ModelChoice,
): MemoriaDeModelos {
  const next: MemoriaDeModelos = { ...memoria, ultimo: choice };
  if (conversationId !== null) {
    const conversas = { ...(isObject(memoria.conversas) ? memoria.conversas : {}) };
    delete conversas[conversationId];
    conversas[conversationId] = choice;
    const ids = Object.keys(conversas);
    for (const id of ids.slice(0, Math.max(0, ids.length - maxRememberedConversations))) delete conversas[id];
    next.conversas = conversas;
  }
  return next;
}

export function guardarEscolha(email: string, conversationId: string | null, choice: ModelChoice): void {
  guardarMemoria(lembrarEscolha(lerMemoria(email), conversationId, choice));
}

/** The default model id for new conversations on this device, or null. Never fails. */
export function lerModeloPadrao(email: string): string | null {
  const padrao = lerMemoria(email).padrao;
  return typeof padrao === "string" ? padrao : null;
}

/** Stores the default model id, or removes it for null. Storage failures are ignored. */
export function guardarModeloPadrao(email: string, modelId: string | null): void {
  const memoria = { ...lerMemoria(email) };
  if (modelId === null) delete memoria.padrao;
  else memoria.padrao = modelId;
  guardarMemoria(memoria);
}
