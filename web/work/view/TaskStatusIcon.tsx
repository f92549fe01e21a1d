import { CircleAlert, CircleCheck, CircleDot, Hourglass, Loader2 } from "lucide-react";
import { workingTaskStatuses } from "../taskStatus";

export type TaskStatusIconProps = { estado: string; espera: boolean };

/** The status line's icon: running, waiting for the user, done, failed or partly done. */
export function TaskStatusIcon({ estado, espera }: TaskStatusIconProps) {
  if (espera) return <Hourglass size={16} className="vn-work-status-icon is-wait" aria-hidden="true" />;
  if (estado === "done") return <CircleCheck size={16} className="vn-work-status-icon is-done" aria-hidden="true" />;
  if (estado === "parcial")
    return <CircleDot size={16} className="vn-work-status-icon is-partial" aria-hidden="true" />;
  if (workingTaskStatuses.has(estado))
    return <Loader2 size={16} className="vn-work-status-icon is-run vn-work-spin" aria-hidden="true" />;
  return <CircleAlert size={16} className="vn-work-status-icon is-error" aria-hidden="true" />;
}
