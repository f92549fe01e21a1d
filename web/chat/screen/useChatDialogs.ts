import { useCallback, useState } from "react";
import type { ConversationGroup } from "../records";

/** Which of the screen's dialogs is open: the global search, the shortcuts, the artifacts, a group's memory. */
export function useChatDialogs() {
  const [globalSearchOpen, setGlobalSearchOpen] = useState(false);
  const [shortcutsOpen, setShortcutsOpen] = useState(false);
  const [artifactsOpen, setArtifactsOpen] = useState(false);
  const [memoryGroup, setMemoryGroup] = useState<ConversationGroup | null>(null);

  const openGlobalSearch = useCallback(() => setGlobalSearchOpen(true), []);
  const closeGlobalSearch = useCallback(() => setGlobalSearchOpen(false), []);
  const toggleShortcuts = useCallback(() => setShortcutsOpen((open) => !open), []);
  const closeShortcuts = useCallback(() => setShortcutsOpen(false), []);
  const openArtifacts = useCallback(() => setArtifactsOpen(true), []);
  const closeArtifacts = useCallback(() => setArtifactsOpen(false), []);
  const closeMemory = useCallback(() => setMemoryGroup(null), []);

  return {
    globalSearchOpen,
    openGlobalSearch,
    closeGlobalSearch,
    shortcutsOpen,
    toggleShortcuts,
    closeShortcuts,
    artifactsOpen,
    openArtifacts,
    closeArtifacts,
    memoryGroup,
    editMemory: setMemoryGroup,
    closeMemory,
  };
}
