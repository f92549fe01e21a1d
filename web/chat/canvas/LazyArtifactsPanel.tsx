import { Component, lazy, Suspense, useState, type ReactNode } from "react";
import { toast } from "../../foundation";
import type { ArtifactsPanelProps } from "./ArtifactsPanel";

const loadPanel = () => import("./ArtifactsPanel").then((chunk) => ({ default: chunk.ArtifactsPanel }));
const chunkFailedText = "Não foi possível carregar os artefactos. Não significa que os tenhas perdido.";

/** Closes the panel when its script cannot be loaded, instead of taking the chat screen down with it. */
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

/** The artifacts panel, a script chunk of its own that is loaded the first time the panel opens. */
export function LazyArtifactsPanel(props: ArtifactsPanelProps) {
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
