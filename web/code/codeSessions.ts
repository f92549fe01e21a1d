// One code session's transcript and agent conversation, kept in local storage between runs.
import type { AgentMessage } from "./agentTypes";
import type { PlanItem } from "./planItems";
import type { SubAgentProgress } from "./subAgents";
import { interruptedAgentText } from "./screen/codeScreenTexts";

/** One transcript entry; the keys are stored as they are. */
export type CodeItem =
  | { kind: "user"; text: string }
  | { kind: "assistant"; text: string }
  | { kind: "tool"; label: string; ok?: boolean }
  | { kind: "plan"; todos: PlanItem[] }
  | { kind: "agent"; agent: SubAgentProgress }
  | {
      kind: "mudanca";
      id: string;
      caminho: string;
      antes: string;
      depois: string;
      revertida: boolean;
      turno: number;
    }
  | { kind: "error"; text: string };

export interface SavedCodeSession {
  items: CodeItem[];
  messages: AgentMessage[];
  at: number;
}

export const codeSessionPrefix = "zazuvedo.sessao.";
/** The longest JSON text a saved session may take; the oldest items give way first. */
export const maxSavedSessionChars = 2_000_000;

export function codeSessionKey(account: string, sessionId: string): string {
  return `${account}/${sessionId}`;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

const isText = (value: unknown): value is string => typeof value === "string";

/** The item as this version knows it, or null for a kind or shape it cannot show (a newer layout, say). */
function readItem(value: unknown): CodeItem | null {
  if (!isRecord(value)) return null;
  switch (value.kind) {
    case "user":
    case "assistant":
    case "error":
      return isText(value.text) ? { kind: value.kind, text: value.text } : null;
    case "tool":
      if (!isText(value.label)) return null;
      return typeof value.ok === "boolean"
        ? { kind: "tool", label: value.label, ok: value.ok }
        : { kind: "tool", label: value.label };
    case "plan":
      return Array.isArray(value.todos) ? { kind: "plan", todos: value.todos as PlanItem[] } : null;
    case "agent": {
      if (!isRecord(value.agent) || !isText(value.agent.id) || !isText(value.agent.title)) return null;
      const agent = value.agent as unknown as SubAgentProgress;
      // A sub-agent cannot outlive the app that ran it.
      return agent.status === "running"
        ? { kind: "agent", agent: { ...agent, status: "cancelled", output: interruptedAgentText, tool: undefined } }
        : { kind: "agent", agent };
    }
    case "mudanca": {
      const { id, caminho, antes, depois, revertida, turno } = value;
      if (!isText(id) || !isText(caminho) || !isText(antes) || !isText(depois)) return null;
      return {
        kind: "mudanca",
        id,
        caminho,
        antes,
        depois,
        revertida: revertida === true,
        turno: typeof turno === "number" ? turno : 0,
      };
    }
    default:
      return null;
  }
}

/** The stored session, or null when there is none or it cannot be read. */
export function loadCodeSession(key: string): SavedCodeSession | null {
  let value: unknown;
  try {
    const text = localStorage.getItem(codeSessionPrefix + key);
    if (text === null) return null;
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isRecord(value) || !Array.isArray(value.items) || !Array.isArray(value.messages)) return null;
  const items = value.items.map(readItem).filter((item): item is CodeItem => item !== null);
  const messages = value.messages.filter(
    (message): message is AgentMessage =>
      isRecord(message) && (message.role === "user" || message.role === "assistant" || message.role === "tool"),
  );
  return { items, messages, at: typeof value.at === "number" ? value.at : 0 };
}

/** True when something is stored under the key, readable or not. */
export function hasStoredCodeSession(key: string): boolean {
  try {
    return localStorage.getItem(codeSessionPrefix + key) !== null;
  } catch {
    return false;
  }
}

/** Keeps the session; when it is too long or storage is full, the oldest items go first. Never cuts the conversation. */
export function saveCodeSession(
  key: string,
  items: readonly CodeItem[],
  messages: readonly AgentMessage[],
  now: number = Date.now(),
): { gravado: boolean; cortados: number } {
  const n = items.length;
  let dropped = 0;
  for (;;) {
    let text = JSON.stringify({ items: items.slice(dropped), messages, at: now });
    while (text.length > maxSavedSessionChars && dropped < n) {
      dropped = dropped === 0 ? Math.ceil(n / 2) : dropped + Math.ceil((n - dropped) / 2);
      text = JSON.stringify({ items: items.slice(dropped), messages, at: now });
    }
    try {
      localStorage.setItem(codeSessionPrefix + key, text);
      return { gravado: true, cortados: dropped };
    } catch {
      if (dropped >= n) return { gravado: false, cortados: dropped };
      dropped = dropped === 0 ? Math.ceil(n / 2) : n;
    }
  }
}

export function clearCodeSession(key: string): void {
  try {
    localStorage.removeItem(codeSessionPrefix + key);
  } catch {
    // Nothing left to keep.
  }
}
