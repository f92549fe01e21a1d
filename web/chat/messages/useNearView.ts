import { useCallback, useContext, useState } from "react";
import { NearViewContext } from "./NearViewContext";

/**
 * Whether the element given to `watch` is, or once was, near the visible part of the thread. `startNear` (the reply
 * being written) and the absence of a thread make it near from the start.
 */
export function useNearView(startNear: boolean): { near: boolean; watch: (element: HTMLElement | null) => () => void } {
  const view = useContext(NearViewContext);
  const [near, setNear] = useState(startNear || view === null);
  const watch = useCallback(
    (element: HTMLElement | null) => {
      if (near || view === null || element === null) return () => undefined;
      return view.watch(element, () => setNear(true));
    },
    [near, view],
  );
  return { near, watch };
}
