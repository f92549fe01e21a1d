import { useEffect, useRef, type Dispatch, type RefObject } from "react";
import { afterPollRead, pollDelay, restartPolling, type PollRead, type PollRestart, type PollRun } from "../cadence";
import { isPageVisible } from "../pageVisibility";
import { readWorkTask } from "../taskValidators";
import type { TaskWorkApi } from "./taskViewApi";
import type { TaskViewAction, TaskViewState } from "./taskViewState";
import type { PollBook } from "./taskReads";

// A visibility change within this long of the last read waits for the next regular read.
const FRESH_READ_MS = 2000;

function currentOf(state: TaskViewState): boolean {
  return state.session === null || state.session.tarefa === state.taskId;
}

/**
 * Reads the task at the cadence of its status, backing off after failures (asking the session meanwhile), and
 * ends for a task the service no longer has. Restarts when the task, the retry count or the visibility changes.
 */
export function useTaskPolling(
  work: TaskWorkApi | undefined,
  state: TaskViewState,
  latest: RefObject<TaskViewState>,
  book: RefObject<PollBook>,
  dispatch: Dispatch<TaskViewAction>,
  visible: boolean,
): void {
  const { taskId, reloadCount } = state;
  const run = useRef<PollRun | null>(null);
  const seen = useRef<{ taskId: string; reloadCount: number; visible: boolean } | null>(null);

  useEffect(() => {
    if (!work) return;
    const before = seen.current;
    seen.current = { taskId, reloadCount, visible };
    let cause: PollRestart = "tarefa";
    if (before?.taskId === taskId) cause = before.reloadCount !== reloadCount ? "repetir" : "visibilidade";
    const started = restartPolling(cause === "tarefa" ? null : run.current, cause);
    if (started === null) return;
    let current: PollRun = started;
    run.current = current;
    let stopped = false;
    // Read after every await: the cleanup may have run meanwhile.
    const isStopped = () => stopped;
    let timer: ReturnType<typeof setTimeout> | undefined;

    const failedRead = async (): Promise<void> => {
      dispatch({ type: "falhaLeitura" });
      const sessionId = latest.current.task?.sessionId;
      if (!sessionId || !work.session) return;
      try {
        const answer = await work.session(sessionId, latest.current.log.lastSeq);
        if (!isStopped()) dispatch({ type: "sessao", raw: answer, read: "incremental", withEvents: true });
      } catch {
        // The next poll tries again.
      }
    };

    const step = async (): Promise<void> => {
      let read: PollRead;
      try {
        const raw = await work.read(taskId);
        if (isStopped()) return;
        const task = readWorkTask(raw);
        if (task?.id !== taskId) {
          read = { kind: "gone" };
        } else {
          book.current.lastRead = Date.now();
          book.current.status = task.estadoTarefa || task.status;
          dispatch({ type: "tarefa", raw, clearError: true });
          read = {
            kind: "ok",
            status: book.current.status,
            sessionKnown: task.sessionId !== null,
            current: currentOf(latest.current),
          };
        }
      } catch {
        if (isStopped()) return;
        read = { kind: "failed" };
        await failedRead();
        if (isStopped()) return;
      }
      const next = afterPollRead(current, read, isPageVisible());
      current = next.run;
      run.current = current;
      if (next.delay !== null) timer = setTimeout(() => void step(), next.delay);
    };

    if (cause === "visibilidade" && (Date.now() - book.current.lastRead < FRESH_READ_MS || !isPageVisible())) {
      const delay = pollDelay({
        status: book.current.status,
        visible: isPageVisible(),
        sessionKnown: latest.current.task?.sessionId != null,
        current: currentOf(latest.current),
        interruptedPolls: 0,
      });
      if (delay !== null) timer = setTimeout(() => void step(), delay);
    } else {
      void step();
    }
    return () => {
      stopped = true;
      clearTimeout(timer);
    };
  }, [work, taskId, reloadCount, visible, latest, book, dispatch]);
}
