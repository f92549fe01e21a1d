import { useEffect, type Dispatch } from "react";
import type { TaskWorkApi } from "./taskViewApi";
import type { TaskViewAction } from "./taskViewState";

/** Loads the whole session once its id is known, and again on every retry; marks the first load finished. */
export function useSessionLoad(
  work: TaskWorkApi | undefined,
  sessionId: string | null,
  reloadCount: number,
  dispatch: Dispatch<TaskViewAction>,
): void {
  useEffect(() => {
    const session = work?.session;
    if (!session || sessionId === null) return;
    let stopped = false;
    session(sessionId, 0)
      .then((raw) => {
        if (!stopped) dispatch({ type: "sessao", raw, read: "completa", withEvents: true });
      })
      .catch(() => undefined)
      .finally(() => {
        if (!stopped) dispatch({ type: "sessaoCarregada" });
      });
    return () => {
      stopped = true;
    };
  }, [work, sessionId, reloadCount, dispatch]);
}
