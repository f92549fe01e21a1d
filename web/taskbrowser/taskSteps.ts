import { cutCodePoints } from "../work/codePoints";
import type { TaskBrowserStep } from "./taskBrowserContext";
import { stepLabels } from "./taskBrowserTexts";

export function stepLabel(tool: string): string {
  if (tool === "work_act") return stepLabels.act;
  if (tool === "work_scroll") return stepLabels.scroll;
  if (tool === "work_back") return stepLabels.back;
  return stepLabels.read;
}

export function finishStep(steps: TaskBrowserStep[], id: string, failedOutput: string | null): TaskBrowserStep[] {
  return steps.map((step) => {
    if (step.id !== id) return step;
    return failedOutput === null
      ? { ...step, status: "done" }
      : { ...step, status: "failed", detail: cutCodePoints(failedOutput, 500) };
  });
}

/** Steps still running when the run ends or stops count as failed. */
export function failRunningSteps(steps: TaskBrowserStep[]): TaskBrowserStep[] {
  return steps.some((step) => step.status === "running")
    ? steps.map((step) => (step.status === "running" ? { ...step, status: "failed" } : step))
    : steps;
}
