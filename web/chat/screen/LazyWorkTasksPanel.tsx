import { Component, lazy, Suspense, useState, type ReactNode } from "react";
import { toast } from "../../foundation";
import type { WorkTasksPanelProps } from "../../work/tasks/WorkTasksPanel";

const loadPanel = () => import("../../work/tasks/WorkTasksPanel").then((chunk) => ({ default: chunk.WorkTasksPanel }));
const chunkFailedText = "Não foi possível abrir as tarefas. Tenta de novo.";

/** Closes the dialog when its script cannot be loaded, instead of taking the chat screen down with it. */
class ChunkBoundary extends Component<{ onFailure: () => void; children?: ReactNode }, { failed: boolean }> {
  override state = { failed: false };

  static getDerivedStateFromError(): { failed: boolean } {
    return { failed: true };
  }

  override componentDidCatch(): void {
    toast.error(chunkFailedText);
    this.props.onFailure();
  }

  override render(): ReactNode {
    return this.state.failed ? null : this.props.children;
  }
}

/** The VornWork tasks dialog, a script chunk of its own that is loaded the first time the dialog opens. */
export function LazyWorkTasksPanel(props: WorkTasksPanelProps) {
  // A new lazy component per opening, so that a failed load is tried again the next time.
  const [Panel] = useState(() => lazy(loadPanel));
  return (
    <ChunkBoundary onFailure={props.onClose}>
      <Suspense fallback={null}>
        <Panel {...props} />
      </Suspense>
    </ChunkBoundary>
  );
}
