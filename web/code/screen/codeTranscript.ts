// The transcript's steps as plain functions of its items: streamed text, tool steps, sub-agents, changes and undo.
import type { CodeItem } from "../codeSessions";
import type { SubAgentProgress } from "../subAgents";

export type ChangeItem = Extract<CodeItem, { kind: "mudanca" }>;

/** The number of the last "mud_<n>" change, so that new ids go on from the saved ones and an undo never picks the wrong one. */
export function lastChangeNumber(items: readonly CodeItem[]): number {
  return items.reduce((max, item) => {
    const n = item.kind === "mudanca" ? Number(item.id.slice(4)) : 0;
    return Number.isFinite(n) && n > max ? n : max;
  }, 0);
}

/** Streamed text grows the answer at `growing` while that answer is the last item; otherwise it starts a new one. */
export function growAnswer(
  items: readonly CodeItem[],
  growing: number,
  text: string,
): { items: CodeItem[]; growing: number } {
  if (growing >= 0 && growing === items.length - 1) {
    return {
      items: items.map((item, i) =>
        i === growing && item.kind === "assistant" ? { ...item, text: item.text + text } : item,
      ),
      growing,
    };
  }
  return { items: [...items, { kind: "assistant", text }], growing: items.length };
}

/** The label a running tool reports replaces that of the last tool step; the same list when there is none. */
export function relabelLastTool(items: CodeItem[], label: string): CodeItem[] {
  const at = items.findLastIndex((item) => item.kind === "tool");
  return at < 0 ? items : items.map((item, i) => (i === at ? { kind: "tool", label, ...okOf(item) } : item));
}

/** Marks the last tool step still running as ended; null when no step runs. */
export function finishTool(items: readonly CodeItem[], ok: boolean): { items: CodeItem[]; label: string } | null {
  const at = items.findLastIndex((item) => item.kind === "tool" && item.ok === undefined);
  const found = items[at];
  if (found?.kind !== "tool") return null;
  return {
    items: items.map((item, i) => (i === at ? { kind: "tool", label: found.label, ok } : item)),
    label: found.label,
  };
}

/** A sub-agent's progress in place of its item, or as a new item when it has none yet. */
export function putAgent(items: readonly CodeItem[], progress: SubAgentProgress): CodeItem[] {
  const at = agentAt(items, progress.id);
  if (at < 0) return [...items, { kind: "agent", agent: progress }];
  return items.map((item, i) => (i === at ? { kind: "agent", agent: progress } : item));
}

/** True when the transcript shows that sub-agent running. */
export function agentRunning(items: readonly CodeItem[], id: string): boolean {
  const item = items[agentAt(items, id)];
  return item?.kind === "agent" && item.agent.status === "running";
}

export function markUndone(items: CodeItem[], id: string): CodeItem[] {
  return items.map((item) => (item.kind === "mudanca" && item.id === id ? { ...item, revertida: true } : item));
}

export function changesOf(items: readonly CodeItem[]): ChangeItem[] {
  return items.filter((item): item is ChangeItem => item.kind === "mudanca");
}

/** What a new mirror is given as the conversation so far: the user's and the agent's texts. */
export function mirrorHistory(items: readonly CodeItem[]): Array<{ role: "user" | "assistant"; text: string }> {
  return items.flatMap((item) =>
    item.kind === "user" || item.kind === "assistant" ? [{ role: item.kind, text: item.text }] : [],
  );
}

function agentAt(items: readonly CodeItem[], id: string): number {
  return items.findIndex((item) => item.kind === "agent" && item.agent.id === id);
}

function okOf(item: CodeItem): { ok?: boolean } {
  return item.kind === "tool" && item.ok !== undefined ? { ok: item.ok } : {};
}
