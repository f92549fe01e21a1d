import { Component, type ReactNode } from "react";
import { toast } from "./toasts";

type ChunkBoundaryProps = { failureText: string; onFailure: () => void; children?: ReactNode };

/** Gives up on a part whose script cannot be loaded, with a toast, instead of taking the screen down with it. */
export class ChunkBoundary extends Component<ChunkBoundaryProps, { failed: boolean }> {
  override state = { failed: false };

  static getDerivedStateFromError(): { failed: boolean } {
    return { failed: true };
  }

  override componentDidCatch(): void {
    toast.error(this.props.failureText);
    this.props.onFailure();
  }

  override render(): ReactNode {
    return this.state.failed ? null : this.props.children;
  }
}
