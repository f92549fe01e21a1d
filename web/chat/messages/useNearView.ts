import { useCallback, useContext, useState } from "react";
import type { TypesetTurns } from "../markdown/typesetTurns";
import { NearViewContext } from "./NearViewContext";

/**
 * Whether the element given to `watch` is, or once was, near the visible part of the thread, and the turns its
 * typesetting waits for when scrolling brought it near (none when it was near at once). `startNear` (the reply
 * being written) and the absence of a thread make it near from the start.
 */
export function useNearView(startNear: boolean): {
  near: boolean;
  turns: TypesetTurns | null;
  watch: (element: HTMLElement | null) => () => void;
} {
  const view = useContext(NearViewContext);
  const [near, setNear] = useState<"far" | "now" | "later">(startNear || view === null ? "now" : "far");
  const watch = useCallback(
    (element: HTMLElement | null) => {
      if (near !== "far" || view === null || element === null) return () => undefined;
      return view.watch(element, (later) => setNear(later ? "later" : "now"));
    },
    [near, view],
  );
  return { near: near !== "far", turns: near === "later" ? (view?.turns ?? null) : null, watch };
}
