import type { ComponentType } from "react";
import { createLazyModule, type LazyModule } from "../lazy/lazyModule";
import { lazyView } from "../lazy/lazyView";

/**
 * A panel whose script is a chunk of its own, loaded the first time the panel opens (or earlier, through its
 * module). A load that fails closes the panel with `failureText`, and is tried again the next time it opens.
 */
export function lazyPanel<P extends { onClose: () => void }>(
  load: LazyModule<ComponentType<P>> | (() => Promise<ComponentType<P>>),
  failureText: string,
): ComponentType<P> {
  const module = typeof load === "function" ? createLazyModule(load) : load;
  return lazyView(module, { failureText, onFailure: (props) => props.onClose() });
}
