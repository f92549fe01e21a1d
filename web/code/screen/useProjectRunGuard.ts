// The screen's side of the one-task-per-folder guard that all screens share.
import { useMemo } from "react";
import { claimProjectRun, isProjectRunActive, releaseProjectRun } from "../projectRunGuard";

export interface ProjectRunGuard {
  /** A task of some screen runs in the screen's folder. */
  busy: () => boolean;
  /** Takes the folder for this screen's task; false when a task already runs there. */
  claim: () => boolean;
  release: () => void;
}

export function useProjectRunGuard(folder: string | null): ProjectRunGuard {
  return useMemo(
    () => ({
      busy: () => folder !== null && isProjectRunActive(folder),
      claim: () => folder !== null && claimProjectRun(folder),
      release: () => {
        if (folder !== null) releaseProjectRun(folder);
      },
    }),
    [folder],
  );
}
