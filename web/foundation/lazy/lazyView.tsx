import { useEffect, type ComponentType, type ReactNode } from "react";
import { toast } from "../ui/toasts";
import type { LazyModule } from "./lazyModule";
import { useLazyModule } from "./useLazyModule";

export type LazyViewOptions<P> = {
  /** Shown while the view's chunk loads: what the view itself first shows, so that nothing jumps. */
  fallback?: (props: P) => ReactNode;
  /** Told when the chunk cannot be loaded: by the failed view when there is one, else as an error toast. */
  failureText: string;
  /** What the host does when the chunk cannot be loaded, such as closing a dialog. */
  onFailure?: (props: P) => void;
  /** Shown after a failed load, with a way to ask again; the fallback when not given. */
  failed?: (props: P, retry: () => void) => ReactNode;
};

/**
 * A view whose script is a chunk of its own, asked for when the view is first rendered. Once loaded it renders at
 * once, with no fallback frame. A failed load is told and shown, never thrown, and tried again on the next ask.
 */
export function lazyView<P extends object>(
  module: LazyModule<ComponentType<P>>,
  options: LazyViewOptions<P>,
): ComponentType<P> {
  const { fallback, failureText, onFailure, failed: failedView } = options;
  return function LazyView(props: P) {
    const { value: View, failed, retry } = useLazyModule(module);
    useEffect(() => {
      if (!failed) return;
      if (!failedView) toast.error(failureText);
      onFailure?.(props);
      // Once per failed ask: the props of that moment are the ones told.
      // eslint-disable-next-line react-hooks/exhaustive-deps
    }, [failed]);
    if (View) return <View {...props} />;
    if (failed && failedView) return failedView(props, retry);
    return fallback ? fallback(props) : null;
  };
}
