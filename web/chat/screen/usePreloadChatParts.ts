import { useEffect } from "react";
import { whenIdle } from "../../foundation";
import { canvasEditorModule } from "../canvas/LazyCanvasEditor";
import { globalSearchDialogModule } from "./LazyGlobalSearchDialog";
import { groupMemoryDialogModule } from "./LazyGroupMemoryDialog";
import { shortcutsDialogModule } from "./LazyShortcutsDialog";
import { threadModule } from "./threadModule";

/** What the chat loads on demand. */
export const chatPartModules = [
  threadModule,
  globalSearchDialogModule,
  shortcutsDialogModule,
  groupMemoryDialogModule,
  canvasEditorModule,
];

/**
 * Asks for the chat's parts that load on demand once the chat has painted and the page is idle, so that a
 * conversation opens at once and a dialog opened by keyboard is there with its focus in the same frame.
 */
export function usePreloadChatParts(): void {
  useEffect(
    () =>
      whenIdle(() => {
        for (const module of chatPartModules) void module.load();
      }),
    [],
  );
}
