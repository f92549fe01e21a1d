import { createLazyModule, lazyPanel } from "../../foundation";
import { chunkTexts } from "./chunkTexts";

export const shortcutsDialogModule = createLazyModule(() =>
  import("./ShortcutsDialog").then((chunk) => chunk.ShortcutsDialog),
);

/** The keyboard shortcuts, a script chunk of its own that is loaded the first time they are shown. */
export const LazyShortcutsDialog = lazyPanel<{ onClose: () => void }>(
  shortcutsDialogModule,
  chunkTexts.shortcutsFailed,
);
