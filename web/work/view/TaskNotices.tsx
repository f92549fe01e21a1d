import { CircleAlert, Info } from "lucide-react";
import { offlineNotice } from "../texts";
import type { TaskDisplay } from "./deriveTaskDisplay";

export type TaskNoticesProps = {
  display: Pick<TaskDisplay, "calmNote" | "alertText">;
  actionError: string;
  disconnected: boolean;
  notice: string;
};

/** How the task ended (a calm note or an alert), the last failed action or the lost connection, and a notice. */
export function TaskNotices({ display, actionError, disconnected, notice }: TaskNoticesProps) {
  return (
    <>
      {display.calmNote ? (
        <p className="vn-work-error is-calmo" role="status">
          <Info size={14} aria-hidden="true" />
          <span>{display.calmNote}</span>
        </p>
      ) : display.alertText ? (
        <p className="vn-work-error" role="alert">
          <CircleAlert size={14} aria-hidden="true" />
          <span>{display.alertText}</span>
        </p>
      ) : null}
      {actionError ? (
        <p className="vn-work-error" role="alert">
          <CircleAlert size={14} aria-hidden="true" />
          <span>{actionError}</span>
        </p>
      ) : disconnected ? (
        <p className="vn-work-error" role="alert">
          <CircleAlert size={14} aria-hidden="true" />
          <span>{offlineNotice}</span>
        </p>
      ) : null}
      {notice ? (
        <p className="vn-work-error is-calmo" role="status">
          <Info size={14} aria-hidden="true" />
          <span>{notice}</span>
        </p>
      ) : null}
    </>
  );
}
