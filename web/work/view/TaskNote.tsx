import { Info } from "lucide-react";
import { serverConfig } from "../../foundation";
import type { WorkTask } from "../records";
import { noteSummary } from "./taskSections";
import { viewTexts } from "./viewTexts";

export type TaskNoteProps = { task: Pick<WorkTask, "resultLabel" | "processor">; working: boolean };

function modelOriginsUrl(): string {
  try {
    return new URL("/ia", serverConfig.serverUrl).href;
  } catch {
    return "/ia";
  }
}

/** The collapsed note on where the content came from and who processed the pages; nothing when none applies. */
export function TaskNote({ task, working }: TaskNoteProps) {
  const summary = noteSummary(task, working);
  if (!summary) return null;
  const processor = task.processor;
  return (
    <details className="vn-work-note">
      <summary>
        <Info size={12} aria-hidden="true" />
        <span>{summary}</span>
      </summary>
      {task.resultLabel ? <p>{task.resultLabel}</p> : null}
      {working ? <p>{viewTexts.cloudNoteLong}</p> : null}
      {processor ? (
        <p>
          <span>
            {viewTexts.sentTo(processor.model, processor.base, processor.providers) + " "}
            <a href={modelOriginsUrl()} target="_blank" rel="noopener noreferrer">
              {viewTexts.modelOrigins}
            </a>
          </span>
        </p>
      ) : null}
    </details>
  );
}
