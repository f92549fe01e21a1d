import type { CodeItem } from "../codeSessions";

export type ToolItem = Extract<CodeItem, { kind: "tool" }>;

/** The transcript as the view shows it: runs of consecutive tool items together, every other item alone. */
export type TranscriptEntry =
  { type: "item"; item: CodeItem; index: number } | { type: "steps"; steps: ToolItem[]; index: number };

export function groupToolSteps(items: readonly CodeItem[]): TranscriptEntry[] {
  const out: TranscriptEntry[] = [];
  items.forEach((item, index) => {
    const last = out[out.length - 1];
    if (item.kind !== "tool") out.push({ type: "item", item, index });
    else if (last?.type === "steps") last.steps.push(item);
    else out.push({ type: "steps", steps: [item], index });
  });
  return out;
}
