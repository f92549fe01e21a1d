import { useState, type ReactNode } from "react";
import type { PlanItem } from "../../code";
import { PlanList } from "../activity/PlanList";
import type { StepLine } from "../activity/stepLine";
import { StepLines } from "../activity/StepLines";
import { SubAgentList } from "../activity/SubAgentList";
import type { WorkEvent } from "../records";
import type { TaskDisplay } from "./deriveTaskDisplay";
import { moreLabel, SHOWN_LINES } from "./taskSections";

export type TaskProgressProps = {
  /** Nothing is drawn once the task has ended; the choice to show all steps outlives that. */
  working: boolean;
  display: Pick<TaskDisplay, "lines" | "workingOn" | "workingOutput">;
  plan: readonly PlanItem[];
  /** An open plan review shows the plan itself. */
  planReviewOpen: boolean;
  events: readonly WorkEvent[];
  sessionKnown: boolean;
  onOpenFile?: (id: string) => void;
  onRetry?: (line: StepLine) => void;
  /** Shown under the steps while all of them are shown. */
  extras: ReactNode;
};

/** The running task's plan, its latest steps (or all of them), the running tool and the sub-agents. */
export function TaskProgress(props: TaskProgressProps) {
  const { working, display, plan, planReviewOpen, events, sessionKnown, onOpenFile, onRetry, extras } = props;
  const [showAll, setShowAll] = useState(false);
  if (!working) return null;
  const lines = showAll ? display.lines : display.lines.slice(-SHOWN_LINES);
  return (
    <>
      {plan.length > 0 && !planReviewOpen ? <PlanList itens={plan} /> : null}
      <div className="vn-work-now">
        <StepLines
          linhas={lines}
          aTrabalhar={display.workingOn}
          saidaAoVivo={display.workingOutput}
          onAbrirFicheiro={onOpenFile}
          anunciar={!showAll}
          onTentarDeNovo={onRetry}
        />
        <SubAgentList eventos={events} />
        {display.lines.length > SHOWN_LINES || sessionKnown ? (
          <button type="button" className="vn-work-more" onClick={() => setShowAll((shown) => !shown)}>
            {moreLabel(showAll, display.lines.length)}
          </button>
        ) : null}
        {showAll ? extras : null}
      </div>
    </>
  );
}
