import { useEffect, type Dispatch, type RefObject } from "react";
import { asksForReread, runEventStream, type EventStreamSource } from "./runEventStream";
import type { TaskWorkApi } from "./taskViewApi";
import type { TaskViewAction, TaskViewState } from "./taskViewState";

/**
 * Follows the session's events while the task works, is its session's current one, the first load is done and
 * the page is visible; restarts on every return to the page.
 */
export function useTaskEventStream(
  work: TaskWorkApi | undefined,
  sessionId: string | null,
  active: boolean,
  returnCount: number,
  latest: RefObject<TaskViewState>,
  dispatch: Dispatch<TaskViewAction>,
  requestReread: () => void,
): void {
  useEffect(() => {
    const session = work?.session;
    if (!work || !session || sessionId === null || !active) return;
    const events = work.events;
    const abort = new AbortController();
    const source: EventStreamSource = {
      events: events ? (after, signal) => events(sessionId, after, signal) : undefined,
      session: async (after) => {
        const answer = await session(sessionId, after);
        return typeof answer === "object" && answer !== null ? answer : null;
      },
      lastSeq: () => latest.current.log.lastSeq,
      onSession: (answer) => dispatch({ type: "sessao", raw: answer, read: "incremental", withEvents: false }),
      onEvent: (event) => {
        dispatch({ type: "eventos", raw: [event] });
        if (asksForReread(event)) requestReread();
      },
    };
    void runEventStream(source, abort.signal);
    return () => abort.abort();
  }, [work, sessionId, active, returnCount, latest, dispatch, requestReread]);
}
