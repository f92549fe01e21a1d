import { useCallback, useReducer, useState } from "react";
import { useLatest } from "../../foundation";
import { usePageVisible } from "../usePageVisible";
import { useNow } from "../useNow";
import { deriveTaskView, type TaskView } from "./deriveTaskView";
import type { TaskViewApi } from "./taskViewApi";
import { initialTaskViewState, taskViewReducer, type TaskViewAction, type TaskViewState } from "./taskViewState";
import { useTaskActions, type TaskActions } from "./useTaskActions";
import { useTaskLoops } from "./useTaskLoops";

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

  const requestReread = useTaskLoops(work, state, view, latest, dispatch, visible);
  const openLive = useCallback(() => setViewer("vivo"), []);
  const actions = useTaskActions(api, latest, dispatch, requestReread, openLive);
  return { state, view, actions, visible, viewer, setViewer, dispatch };
}
