import { MarkdownView } from "../markdown/MarkdownView";
import { workTaskTexts } from "./workTaskTexts";

export type WorkTaskLoadFailedProps = { id: string; text: string; onRetry: () => void };

/** A task whose view could not be loaded: the message's own text, what went wrong and a way to ask again. */
export function WorkTaskLoadFailed({ id, text, onRetry }: WorkTaskLoadFailedProps) {
  return (
    <div className="vn-work-reply" data-work-task={id}>
      <MarkdownView text={text} />
      <p className="vn-work-status" role="status">
        <span className="vn-work-status-label">{workTaskTexts.viewFailed}</span>{" "}
        <button type="button" className="vn-work-link" onClick={onRetry}>
          {workTaskTexts.retry}
        </button>
      </p>
    </div>
  );
}
