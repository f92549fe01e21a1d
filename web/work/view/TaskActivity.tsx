import { ChevronRight } from "lucide-react";
import type { ReactNode } from "react";
import type { PlanItem } from "../../code";
import { PlanList } from "../activity/PlanList";
import { StepLines } from "../activity/StepLines";
import { SubAgentList } from "../activity/SubAgentList";
import type { WorkEvent, WorkTask } from "../records";
import type { TaskDisplay } from "./deriveTaskDisplay";
import { activitySummary } from "./taskSections";
import { TaskMeta } from "./TaskMeta";

export type TaskActivityProps = {
  task: WorkTask;
  display: Pick<TaskDisplay, "lines" | "span" | "stepCount">;
  plan: readonly PlanItem[];
  events: readonly WorkEvent[];
  /** The finished browser thumbnail, when a browser was used. */
  thumb: ReactNode;
  extras: ReactNode;
};

/** The ended task's collapsed record of what it did: plan, every step, sub-agents, the browser, the extras. */
export function TaskActivity({ task, display, plan, events, thumb, extras }: TaskActivityProps) {
  return (
    <details className="vn-work-activity">
      <summary>
        <ChevronRight size={14} className="vn-work-activity-chevron" aria-hidden="true" />
        {activitySummary(display.span, display.stepCount)}
      </summary>
      <div className="vn-work-activity-body">
        <TaskMeta task={task} />
        {plan.length > 0 ? <PlanList itens={plan} recolhivel={false} /> : null}
        <StepLines linhas={display.lines} />
        <SubAgentList eventos={events} />
        {thumb}
        {extras}
      </div>
    </details>
  );
}
