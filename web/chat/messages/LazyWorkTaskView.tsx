import { lazyView } from "../../foundation";
import type { WorkTaskViewProps } from "../../work/view/WorkTaskView";
import { MarkdownView } from "../markdown/MarkdownView";
import { WorkTaskLoadFailed } from "./WorkTaskLoadFailed";
import { workTaskViewModule } from "./workTaskViewModule";
import { workTaskTexts } from "./workTaskTexts";

/**
 * The task view, asked for when a message holds a task (or work mode is first used). Until it is there the
 * message's own text stands, as the view itself shows it until it has read the task.
 */
export const LazyWorkTaskView = lazyView<WorkTaskViewProps>(workTaskViewModule, {
  failureText: workTaskTexts.viewFailed,
  fallback: ({ id, fallback }) => (
    <div className="vn-work-reply" data-work-task={id}>
      <MarkdownView text={fallback} />
    </div>
  ),
  failed: ({ id, fallback }, retry) => <WorkTaskLoadFailed id={id} text={fallback} onRetry={retry} />,
});
