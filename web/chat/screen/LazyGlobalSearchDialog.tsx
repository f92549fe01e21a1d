import { createLazyModule, lazyPanel } from "../../foundation";
import type { GlobalSearchDialogProps } from "./GlobalSearchDialog";
import { chunkTexts } from "./chunkTexts";

export const globalSearchDialogModule = createLazyModule(() =>
  import("./GlobalSearchDialog").then((chunk) => chunk.GlobalSearchDialog),
);

/** The search over every conversation, a script chunk of its own that is loaded the first time it opens. */
export const LazyGlobalSearchDialog = lazyPanel<GlobalSearchDialogProps>(
  globalSearchDialogModule,
  chunkTexts.searchFailed,
);
