// One running task per folder in the whole interface, whichever screen runs it. Paths compare as exact strings.

const running = new Set<string>();

export function isProjectRunActive(folder: string): boolean {
  return running.has(folder);
}

/** False when a task already runs in the folder; else takes the folder and answers true. */
export function claimProjectRun(folder: string): boolean {
  if (running.has(folder)) return false;
  running.add(folder);
  return true;
}

export function releaseProjectRun(folder: string): void {
  running.delete(folder);
}
