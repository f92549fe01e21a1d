import { lazyPanel } from "../../foundation";
import type { WorkTasksPanelProps } from "../../work/tasks/WorkTasksPanel";
import { workModeTexts } from "./workModeTexts";

/** The VornWork tasks dialog, a script chunk of its own that is loaded the first time the dialog opens. */
export const LazyWorkTasksPanel = lazyPanel<WorkTasksPanelProps>(
  () => import("../../work/tasks/WorkTasksPanel").then((chunk) => chunk.WorkTasksPanel),
  workModeTexts.tasksChunkFailed,
);
