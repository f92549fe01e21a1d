import { LiveBrowserView } from "../live/LiveBrowserView";
import { ReplayPanel } from "../live/ReplayPanel";
import { TaskViewer } from "../live/TaskViewer";
import type { LiveState } from "../records";
import type { TaskViewApi } from "./taskViewApi";
import type { Viewer } from "./useTaskEngine";
import { viewTexts } from "./viewTexts";

export type TaskBrowserViewerProps = {
  viewer: Exclude<Viewer, null>;
  live: NonNullable<TaskViewApi["workLive"]>;
  taskId: string;
  working: boolean;
  url: string | undefined;
  screenshot: string | null;
  takeoverAsked: boolean;
  onClose: () => void;
  onStop: () => void;
  onLiveState: (state: LiveState | null) => void;
};

/** The task's browser in full screen: live while the task works, else the replay of what the agent did. */
export function TaskBrowserViewer(props: TaskBrowserViewerProps) {
  const { viewer, live, taskId, working, url, screenshot, takeoverAsked, onClose, onStop, onLiveState } = props;
  return (
    <TaskViewer titulo={viewer === "vivo" ? viewTexts.liveViewer : viewTexts.replayViewer} url={url} onClose={onClose}>
      {viewer === "vivo" && working ? (
        <LiveBrowserView
          taskId={taskId}
          api={live}
          onStop={onStop}
          onStateChange={onLiveState}
          fallbackImage={screenshot}
          pedidoExterno={takeoverAsked}
        />
      ) : (
        <ReplayPanel taskId={taskId} api={live} screenshot={screenshot} />
      )}
    </TaskViewer>
  );
}
