import { useEffect, useRef, type Dispatch, type RefObject } from "react";
import { useOnReturn } from "../useOnReturn";
import type { TaskWorkApi } from "./taskViewApi";
import type { TaskViewAction, TaskViewState } from "./taskViewState";
import { refreshTask, type PollBook } from "./taskReads";

/** Refreshes the task when the user comes back to the page, while the view still follows it. */
export function useTaskRefresh(
  work: TaskWorkApi | undefined,
  wanted: boolean,
  latest: RefObject<TaskViewState>,
  book: RefObject<PollBook>,
  dispatch: Dispatch<TaskViewAction>,
): void {
  const alive = useRef(true);
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);
  useOnReturn(() => {
    if (work && wanted) refreshTask(work, latest.current, book.current, dispatch, () => alive.current);
  });
}
