// The account's code sessions kept on this computer, newest first, and what the presence offers from them.
import { codeSessionKey, loadCodeSession, saveCodeSession } from "../codeSessions";
import type { PresenceProject } from "../mirror/ComputerPresence";
import { folderName, type RecentProject } from "../recentProjects";
import type { CodeWorkspace } from "../screen/codeScreenTypes";

export const workspacesPrefix = "zazuvedo.workspace.";
export const computerPrefix = "zazuvedo.computer.";
const maxWorkspaces = 200;
const maxPresenceProjects = 50;

/** The stored list: entries with a text id and folder, at most 200; an unreadable value reads as empty. */
export function readWorkspaces(email: string): CodeWorkspace[] {
  try {
    const value: unknown = JSON.parse(localStorage.getItem(workspacesPrefix + email) ?? "[]");
    if (!Array.isArray(value)) return [];
    return value
      .filter(
        (entry): entry is CodeWorkspace =>
          typeof entry === "object" &&
          entry !== null &&
          typeof (entry as CodeWorkspace).id === "string" &&
          typeof (entry as CodeWorkspace).cwd === "string",
      )
      .slice(0, maxWorkspaces)
      .map((entry) => ({ ...entry, title: typeof entry.title === "string" ? entry.title : entry.cwd }));
  } catch {
    return [];
  }
}

/** Writes the list; false when storage refused it. */
export function saveWorkspaces(email: string, list: readonly CodeWorkspace[]): boolean {
  try {
    localStorage.setItem(workspacesPrefix + email, JSON.stringify(list));
    return true;
  } catch {
    return false;
  }
}

/** This computer's id for the account, made and kept the first time it is asked for. */
export function computerClientId(email: string): string {
  const key = computerPrefix + email;
  try {
    const kept = localStorage.getItem(key);
    if (kept !== null && kept !== "") return kept;
  } catch {
    // Unreadable storage: a fresh id for this run.
  }
  const id = crypto.randomUUID();
  try {
    localStorage.setItem(key, id);
  } catch {
    // The id holds for this run; the next start makes another.
  }
  return id;
}

/** The folders offered to other devices: the recent projects first, then the other session folders; 50 at most. */
export function presenceProjects(
  sessions: readonly CodeWorkspace[],
  recents: readonly RecentProject[],
): PresenceProject[] {
  const projects: PresenceProject[] = [];
  const seen = new Set<string>();
  const add = (path: string, name: string) => {
    if (seen.has(path)) return;
    seen.add(path);
    projects.push({ id: path, path, name });
  };
  for (const recent of recents as ReadonlyArray<Partial<RecentProject> | null>) {
    if (typeof recent?.path !== "string") continue;
    add(recent.path, typeof recent.name === "string" ? recent.name : folderName(recent.path));
  }
  for (const session of sessions) add(session.cwd, folderName(session.cwd));
  return projects.slice(0, maxPresenceProjects);
}

/**
 * The first list of a page: the stored one, or else the per-folder sessions of earlier versions turned into
 * sessions under new ids (the old records stay where they are). Only a list made here is written.
 */
export function firstWorkspaces(email: string, recents: readonly RecentProject[]): CodeWorkspace[] {
  const stored = readWorkspaces(email);
  if (stored.length > 0) return stored;
  const converted: CodeWorkspace[] = [];
  for (const recent of recents as ReadonlyArray<Partial<RecentProject> | null>) {
    if (typeof recent?.path !== "string") continue;
    const saved = loadCodeSession(recent.path);
    if (saved === null || saved.messages.length === 0) continue;
    const id = crypto.randomUUID();
    saveCodeSession(codeSessionKey(email, id), saved.items, saved.messages, saved.at);
    converted.push({
      id,
      cwd: recent.path,
      title: typeof recent.name === "string" ? recent.name : folderName(recent.path),
      at: saved.at,
    });
  }
  if (converted.length > 0) saveWorkspaces(email, converted);
  return converted.slice(0, maxWorkspaces);
}
