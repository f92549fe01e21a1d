// Undoing one file change of the conversation: the old text goes back unless the file changed since.
import { errorMessage } from "../errorMessage";
import { revertFile } from "../fileTools";
import { resolveProjectPath } from "../projectPaths";
import { undoFailedText } from "./codeScreenTexts";
import { markUndone } from "./codeTranscript";
import type { TranscriptLink } from "./useCodeTranscript";

export function useCodeUndo(folder: string | null, { itemsRef, add, update }: TranscriptLink) {
  return async (id: string) => {
    const item = itemsRef.current.find((entry) => entry.kind === "mudanca" && entry.id === id);
    if (item?.kind !== "mudanca" || item.revertida || folder === null) return;
    try {
      await revertFile(folder, resolveProjectPath(folder, item.caminho), item.antes, item.depois);
      update((list) => markUndone(list, id));
    } catch (error) {
      add({ kind: "error", text: undoFailedText(item.caminho, errorMessage(error)) });
    }
  };
}
