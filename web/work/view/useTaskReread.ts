import { useEffect, useMemo, type Dispatch, type RefObject } from "react";
import type { TaskWorkApi } from "./taskViewApi";
import type { TaskViewAction } from "./taskViewState";
import { taskReread, type PollBook } from "./taskReads";

/** The debounced re-read: a burst of events reads the task once, 700 ms later; dropped with the view. */
export function useTaskReread(
  work: TaskWorkApi | undefined,
  taskId: string,
  book: RefObject<PollBook>,
  dispatch: Dispatch<TaskViewAction>,
): () => void {
  const reread = useMemo(() => taskReread(work, taskId, book, dispatch), [work, taskId, book, dispatch]);
  useEffect(() => reread.cancel, [reread]);
  return reread.request;
}
