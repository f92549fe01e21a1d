import { useCallback, useReducer, useRef, useState } from "react";
import { useLatest } from "../../foundation";
import { usePageVisible } from "../usePageVisible";
import { useNow } from "../useNow";
import { deriveTaskView, type TaskView } from "./deriveTaskView";
import type { TaskViewApi } from "./taskViewApi";
import { initialTaskViewState, taskViewReducer, type TaskViewAction, type TaskViewState } from "./taskViewState";
import { useSessionLoad } from "./useSessionLoad";
import { useTaskActions, type TaskActions } from "./useTaskActions";
import { useTaskEventStream } from "./useTaskEventStream";
import type { PollBook } from "./taskReads";
import { useTaskPolling } from "./useTaskPolling";
import { useTaskReread } from "./useTaskReread";
import { useTaskRefresh } from "./useTaskRefresh";

export type Viewer = "vivo" | "replay" | null;

export interface TaskEngine {
  readonly state: TaskViewState;
  readonly view: TaskView | null;
  readonly actions: TaskActions;
  readonly visible: boolean;
  readonly viewer: Viewer;
  readonly setViewer: (viewer: Viewer) => void;
  readonly dispatch: (action: TaskViewAction) => void;
}

/** One task view's loops (polling, session load, stream, re-read, refresh on return) and actions over its state. */
export function useTaskEngine(api: TaskViewApi, taskId: string): TaskEngine {
  const [state, dispatch] = useReducer(taskViewReducer, taskId, initialTaskViewState);
  const latest = useLatest(state);
  const book = useRef<PollBook>({ lastRead: Number.NEGATIVE_INFINITY, status: undefined });
  const visible = usePageVisible();
  const [viewer, setViewer] = useState<Viewer>(null);
  const work = api.work;

  const preview = state.task
    ? deriveTaskView({
        task: state.task,
        session: state.session,
        events: state.log.events,
        liveState: state.liveState,
        now: 0,
      })
    : null;
  // The clock ticks only while an approval with a deadline is open.
  const now = useNow(preview?.approvalOpen ?? false);
  const view = state.task
    ? deriveTaskView({
        task: state.task,
        session: state.session,
        events: state.log.events,
        liveState: state.liveState,
        now,
      })
    : null;

  const sessionId = state.task?.sessionId ?? null;
  const requestReread = useTaskReread(work, taskId, book, dispatch);
  useTaskPolling(work, state, latest, book, dispatch, visible);
  useSessionLoad(work, sessionId, state.reloadCount, dispatch);
  const streaming = view !== null && view.working && view.isCurrent && state.sessionLoaded && visible;
  useTaskEventStream(work, sessionId, streaming, state.returnCount, latest, dispatch, requestReread);
  const refreshWanted = view !== null && (view.isCurrent || view.working || view.effectiveStatus === "interrupted");
  useTaskRefresh(work, refreshWanted, latest, book, dispatch);
  const openLive = useCallback(() => setViewer("vivo"), []);
  const actions = useTaskActions(api, latest, dispatch, requestReread, openLive);
  return { state, view, actions, visible, viewer, setViewer, dispatch };
}
