import { memo, useMemo } from "react";
import type { CodeItem } from "../codeSessions";
import { CodeItemView } from "./CodeItemView";
import { groupToolSteps } from "./groupToolSteps";
import { ToolSteps } from "./ToolSteps";

export type CodeThreadEntriesProps = {
  items: readonly CodeItem[];
  running: boolean;
  onUndo: (id: string) => void;
  onStopAgent: (id: string) => void;
};

/**
 * The transcript's entries. Memoised, with handlers that keep their identity: the screen renders again on every key
 * press in its box, and a long transcript (its diffs above all) would be rendered again with it.
 */
export const CodeThreadEntries = memo(function CodeThreadEntries({
  items,
  running,
  onUndo,
  onStopAgent,
}: CodeThreadEntriesProps) {
  const entries = useMemo(() => groupToolSteps(items), [items]);
  return entries.map((entry) =>
    entry.type === "steps" ? (
      <ToolSteps key={entry.index} steps={entry.steps} />
    ) : (
      <CodeItemView key={entry.index} item={entry.item} running={running} onUndo={onUndo} onStopAgent={onStopAgent} />
    ),
  );
});
