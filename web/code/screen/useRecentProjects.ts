// The recent projects of the rail with the clock of their ages, and choosing, opening and forgetting a folder.
import { useEffect, useRef, useState } from "react";
import { forgetProject, pickProject } from "../nativeCode";
import { isProjectRunActive } from "../projectRunGuard";
import { addRecentProject, readRecentProjects, removeRecentProject, type RecentProject } from "../recentProjects";
import type { CodeItem } from "../codeSessions";
import { pickFailedText } from "./codeScreenTexts";
import { useClock } from "./useClock";

export function useRecentProjects(
  folder: string | null,
  onOpenProject: (folder: string) => void,
  add: (item: CodeItem) => void,
) {
  // Opening a screen on a folder puts that folder first among the recent projects.
  const [recents, setRecents] = useState<RecentProject[]>(() =>
    folder !== null ? addRecentProject(folder, Date.now()) : readRecentProjects(),
  );
  const now = useClock();
  const aliveRef = useRef(true);

  useEffect(() => {
    aliveRef.current = true;
    return () => {
      aliveRef.current = false;
    };
  }, []);

  const openFolder = (path: string) => {
    setRecents(addRecentProject(path, Date.now()));
    onOpenProject(path);
  };

  const chooseFolder = async () => {
    let chosen: string | null;
    try {
      chosen = await pickProject(null);
    } catch {
      add({ kind: "error", text: pickFailedText });
      return;
    }
    // A screen that went away meanwhile opens nothing.
    if (chosen !== null && aliveRef.current) openFolder(chosen);
  };

  /** Drops the folder from the list and, unless a task runs there, revokes its approval. */
  const removeRecent = (path: string) => {
    setRecents(removeRecentProject(path));
    if (!isProjectRunActive(path)) void forgetProject(path);
  };

  return { recents, now, openFolder, chooseFolder, removeRecent };
}
