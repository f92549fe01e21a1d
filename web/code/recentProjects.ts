// The recently opened project folders, newest first, in local storage.

export const recentProjectsKey = "zazuvedo.recents";
export const maxRecentProjects = 8;

export interface RecentProject {
  path: string;
  name: string;
  at: number;
}

/** The folder's own name: the last segment with either separator; the whole path when that is empty. */
export function folderName(path: string): string {
  const trimmed = path.replace(/[/\\]+$/, "");
  const segment = trimmed.split(/[/\\]/).pop() ?? "";
  return segment === "" ? path : segment;
}

/** The stored list; entries are not checked. */
export function readRecentProjects(): RecentProject[] {
  try {
    const value: unknown = JSON.parse(localStorage.getItem(recentProjectsKey) ?? "null");
    return Array.isArray(value) ? (value as RecentProject[]) : [];
  } catch {
    return [];
  }
}

function writeRecentProjects(list: RecentProject[]): RecentProject[] {
  try {
    localStorage.setItem(recentProjectsKey, JSON.stringify(list));
  } catch {
    // A list that cannot be kept is still the list the screen shows.
  }
  return list;
}

export function addRecentProject(path: string, at: number): RecentProject[] {
  const rest = readRecentProjects().filter((entry) => (entry as Partial<RecentProject> | null)?.path !== path);
  return writeRecentProjects([{ path, name: folderName(path), at }, ...rest].slice(0, maxRecentProjects));
}

export function removeRecentProject(path: string): RecentProject[] {
  return writeRecentProjects(
    readRecentProjects().filter((entry) => (entry as Partial<RecentProject> | null)?.path !== path),
  );
}
