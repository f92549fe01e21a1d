import { useRef, type Dispatch, type RefObject } from "react";
import type { TaskView } from "./deriveTaskView";
import type { PollBook } from "./taskReads";
import type { TaskWorkApi } from "./taskViewApi";
import type { TaskViewAction, TaskViewState } from "./taskViewState";
import { useSessionLoad } from "./useSessionLoad";
import { useTaskEventStream } from "./useTaskEventStream";
import { useTaskPolling } from "./useTaskPolling";
import { useTaskRefresh } from "./useTaskRefresh";
import { useTaskReread } from "./useTaskReread";

/**
 * The loops that keep one task current (polling, the session load, the event stream, the debounced re-read and the
 * refresh on return), sharing one record of the last read. Answers the re-read request, which actions also use.
 */
export function useTaskLoops(
  work: TaskWorkApi | undefined,
  state: TaskViewState,
  view: TaskView | null,
  latest: RefObject<TaskViewState>,
  dispatch: Dispatch<TaskViewAction>,
  visible: boolean,
): () => void {
  const book = useRef<PollBook>({ lastRead: Number.NEGATIVE_INFINITY, status: undefined });
  const sessionId = state.task?.sessionId ?? null;
  const requestReread = useTaskReread(work, state.taskId, book, dispatch);
  useTaskPolling(work, state, latest, book, dispatch, visible);
  useSessionLoad(work, sessionId, state.reloadCount, dispatch);
  const streaming = view !== null && view.working && view.isCurrent && state.sessionLoaded && visible;
  useTaskEventStream(work, sessionId, streaming, state.returnCount, latest, dispatch, requestReread);
  const refreshWanted = view !== null && (view.isCurrent || view.working || view.effectiveStatus === "interrupted");
  useTaskRefresh(work, refreshWanted, latest, book, dispatch);
  return requestReread;
}
