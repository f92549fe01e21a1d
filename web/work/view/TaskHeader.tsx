import { RotateCw, Square } from "lucide-react";
import { formatDuration } from "../format";
import type { TaskDisplay } from "./deriveTaskDisplay";
import type { TaskView } from "./deriveTaskView";
import { TaskStatusIcon } from "./TaskStatusIcon";
import { viewTexts } from "./viewTexts";

export type TaskHeaderProps = {
  view: TaskView;
  display: TaskDisplay;
  refreshing: boolean;
  busy: boolean;
  /** Shows the stop button; absent once the task has ended or when the client cannot decide. */
  onStop?: () => void;
};

/** The task's status line (icon, label, plan step, time, refresh, stop) and the mark of a resumed run. */
export function TaskHeader({ view, display, refreshing, busy, onStop }: TaskHeaderProps) {
  const { span, planStep } = display;
  return (
    <>
      <div className="vn-work-status">
        <TaskStatusIcon
          estado={display.partial ? "parcial" : view.displayState}
          espera={view.waitingForUser && !view.userControls}
        />
        <span className="vn-work-status-label" role="status">
          {display.statusLabel}
          {planStep ? ` · Passo ${planStep.atual} de ${planStep.total}` : ""}
          {span && span.fim - span.inicio >= 1000 ? (
            <span className="vn-work-status-time">{` · ${formatDuration(span.fim - span.inicio)}`}</span>
          ) : null}
        </span>
        {refreshing ? <span className="vn-work-refresh">{viewTexts.refreshing}</span> : null}
        {onStop ? (
          <button
            type="button"
            className="vn-work-stop"
            aria-label={viewTexts.stop}
            title={viewTexts.stopTip}
            disabled={busy}
            onClick={onStop}
          >
            <Square size={12} aria-hidden="true" />
          </button>
        ) : null}
      </div>
      {view.working && display.resumed ? (
        <p className="vn-work-retomada">
          <RotateCw size={12} aria-hidden="true" />
          {viewTexts.resumed}
        </p>
      ) : null}
    </>
  );
}
