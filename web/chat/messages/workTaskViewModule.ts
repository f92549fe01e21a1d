import { createLazyModule } from "../../foundation";

/** The VornWork task view with its live view, cards, files and schedules: a script chunk of its own. */
export const workTaskViewModule = createLazyModule(() =>
  import("../../work/view/WorkTaskView").then((chunk) => chunk.WorkTaskView),
);
