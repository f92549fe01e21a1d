// The account's code sessions kept on this computer, newest first.
import type { CodeWorkspace } from "./screen/codeScreenTypes";

export const workspacesPrefix = "zazuvedo.workspace.";
const maxWorkspaces = 200;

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
