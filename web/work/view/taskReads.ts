// The task view's one-off reads, kept out of the hooks: the debounced re-read and the refresh on return.

import type { Dispatch } from "react";
import { readWorkTask } from "../taskValidators";
import { debouncedReread, type DebouncedReread } from "./debouncedReread";
import type { TaskWorkApi } from "./taskViewApi";
import type { TaskViewAction, TaskViewState } from "./taskViewState";

const SHOW_REFRESHING_AFTER_MS = 1000;

/** What the polling loop and the one-off reads share about the last read of the task. */
export interface PollBook {
  /** When the task was last read (ms). */
  lastRead: number;
  /** The task's status as last read (`estadoTarefa`, else `status`). */
  status: string | undefined;
}

/** A read of the task that stores a valid answer for this task only; failures are ignored. */
function storeRead(
  work: TaskWorkApi,
  taskId: string,
  book: PollBook,
  dispatch: Dispatch<TaskViewAction>,
  wanted: () => boolean,
  clearError: boolean,
): Promise<void> {
  return work.read(taskId).then((raw) => {
    const task = readWorkTask(raw);
    if (!wanted() || task?.id !== taskId) return;
    book.status = task.estadoTarefa || task.status;
    dispatch({ type: "tarefa", raw, clearError });
  });
}

/** The debounced re-read of one task; `cancel` also drops an answer still on its way. */
export function taskReread(
  work: TaskWorkApi | undefined,
  taskId: string,
  book: { readonly current: PollBook },
  dispatch: Dispatch<TaskViewAction>,
): DebouncedReread {
  let gone = false;
  const scheduled = debouncedReread(() => {
    if (work) storeRead(work, taskId, book.current, dispatch, () => !gone, false).catch(() => undefined);
  });
  return {
    request: scheduled.request,
    cancel: () => {
      gone = true;
      scheduled.cancel();
    },
  };
}

/**
 * Reads the task and the session's news at once, restarts the stream, reloads the files, and shows
 * "A atualizar…" when that takes longer than a second.
 */
export function refreshTask(
  work: TaskWorkApi,
  state: TaskViewState,
  book: PollBook,
  dispatch: Dispatch<TaskViewAction>,
  wanted: () => boolean,
): void {
  const { taskId, task } = state;
  dispatch({ type: "regresso" });
  const timer = setTimeout(() => {
    if (wanted()) dispatch({ type: "aAtualizar", on: true });
  }, SHOW_REFRESHING_AFTER_MS);
  book.lastRead = Date.now();
  const readTask = storeRead(work, taskId, book, dispatch, wanted, true);
  const sessionId = task?.sessionId;
  const readSession =
    sessionId && work.session
      ? work.session(sessionId, state.log.lastSeq).then((raw) => {
          if (wanted()) dispatch({ type: "sessao", raw, read: "incremental", withEvents: true });
        })
      : Promise.resolve();
  dispatch({ type: "ficheiros" });
  void Promise.allSettled([readTask, readSession]).then(() => {
    clearTimeout(timer);
    if (wanted()) dispatch({ type: "aAtualizar", on: false });
  });
}
