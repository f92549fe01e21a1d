import { createLazyModule, lazyPanel } from "../../foundation";
import type { GroupMemoryDialogProps } from "./GroupMemoryDialog";
import { chunkTexts } from "./chunkTexts";

export const groupMemoryDialogModule = createLazyModule(() =>
  import("./GroupMemoryDialog").then((chunk) => chunk.GroupMemoryDialog),
);

/** A group's memory, a script chunk of its own that is loaded the first time it opens. */
export const LazyGroupMemoryDialog = lazyPanel<GroupMemoryDialogProps>(
  groupMemoryDialogModule,
  chunkTexts.memoryFailed,
);
