// The web side of the shell's Vorn Code commands. Every rejection becomes an Error carrying the shell's text.
import { invoke } from "../foundation";
import { errorMessage } from "./errorMessage";
import { unexpectedListingText, unexpectedReadText } from "./toolTexts";

export interface DirEntry {
  name: string;
  is_dir: boolean;
}

export interface CommandOutput {
  code: number;
  stdout: string;
  stderr: string;
  timedOut?: boolean;
  cancelled?: boolean;
}

async function call<T>(command: string, args: Record<string, unknown>): Promise<T> {
  try {
    return await invoke<T>(command, args);
  } catch (error) {
    throw new Error(errorMessage(error), { cause: error });
  }
}

export async function readProjectFile(root: string, path: string): Promise<string> {
  const text = await call<unknown>("code_read_file", { root, path });
  if (typeof text !== "string") throw new Error(unexpectedReadText);
  return text;
}

export async function writeProjectFile(root: string, path: string, contents: string): Promise<void> {
  await call<unknown>("code_write_file", { root, path, contents });
}

export async function listProjectDir(root: string, path: string): Promise<DirEntry[]> {
  const entries = await call<unknown>("code_list_dir", { root, path });
  if (!Array.isArray(entries)) throw new Error(unexpectedListingText);
  return entries.filter(
    (entry): entry is DirEntry =>
      typeof entry === "object" && entry !== null && typeof (entry as DirEntry).name === "string",
  );
}

export function runProjectCommand(args: {
  root: string;
  command: string;
  runId?: string;
  timeoutMs?: number;
}): Promise<CommandOutput> {
  return call<CommandOutput>("code_run_command", args);
}

export async function cancelProjectCommand(runId: string): Promise<void> {
  await call<unknown>("code_cancel_command", { runId });
}

export function pickProject(suggested?: string | null): Promise<string | null> {
  return call<string | null>("code_pick_project", { suggested: suggested ?? null });
}

export async function isProjectApproved(folder: string): Promise<boolean> {
  try {
    return (await call<unknown>("code_project_approved", { root: folder })) === true;
  } catch {
    return false;
  }
}

/** True when the folder is approved, else after the user picked it in the folder dialog. */
export async function ensureProjectApproved(folder: string): Promise<boolean> {
  if (await isProjectApproved(folder)) return true;
  try {
    if ((await pickProject(folder)) === null) return false;
  } catch {
    return false;
  }
  return isProjectApproved(folder);
}

export async function forgetProject(folder: string): Promise<void> {
  try {
    await call<unknown>("code_forget_project", { root: folder });
  } catch {
    // Forgetting is best effort.
  }
}
