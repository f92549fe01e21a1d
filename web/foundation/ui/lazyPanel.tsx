import { lazy, Suspense, useState, type ComponentType } from "react";
import { ChunkBoundary } from "./ChunkBoundary";

/**
 * A panel whose script is a chunk of its own, loaded the first time the panel opens. A load that fails closes the
 * panel with `failureText`, and is tried again the next time it opens.
 */
export function lazyPanel<P extends { onClose: () => void }>(
  load: () => Promise<ComponentType<P>>,
  failureText: string,
): ComponentType<P> {
  const loadDefault = () => load().then((Panel) => ({ default: Panel }));
  return function LazyPanel(props: P) {
    // A new lazy component per opening, so that a failed load is tried again.
    const [Panel] = useState(() => lazy(loadDefault));
    return (
      <ChunkBoundary failureText={failureText} onFailure={props.onClose}>
        <Suspense fallback={null}>
          <Panel {...props} />
        </Suspense>
      </ChunkBoundary>
    );
  };
}
