import { Cloud } from "lucide-react";
import type { WorkProcessor } from "../../work";
import { TaskTemplateChips } from "../../work/pickers/TaskTemplateChips";
import { workModeTexts } from "./workModeTexts";

export type WorkWelcomeNotesProps = {
  /** Tasks may start without a site. */
  openEnded: boolean;
  processor: WorkProcessor | null;
};

/** Under the work mode's composer: requests to start from, and where the task runs. */
export function WorkWelcomeNotes({ openEnded, processor }: WorkWelcomeNotesProps) {
  return (
    <>
      <TaskTemplateChips />
      <details className="vn-work-cloud-note">
        <summary>
          <Cloud size={14} aria-hidden="true" />
          {workModeTexts.cloudSummary}
        </summary>
        <p>
          {openEnded ? workModeTexts.cloudOpenEnded : workModeTexts.cloudBrowser}{" "}
          {processor
            ? workModeTexts.pagesSentTo(processor.model, processor.base, processor.providers)
            : workModeTexts.pagesSent}
          {workModeTexts.noLocalAccess}
        </p>
      </details>
    </>
  );
}
