import { commandBaseName, splitShellCommands, stripCommandPrefixes } from "./shellWords";
import { DiretorioTrabalho, isCurrentFolderReference } from "./workingFolder";

// Tested against the whole text, quotes and arguments included: a false alarm only costs a rewording.
const DESTRUCTIVE_PATTERNS: readonly RegExp[] = [
  /\bmkfs(\.\w+)?\b/,
  /\bdd\s+if=/,
  /:\(\)\s*\{.*\};\s*:/,
  /\b(shutdown|reboot|halt|poweroff)\b/,
  /\bchmod\s+-R\s+777\s+\//,
  />\s*\/dev\/(sd|nvme|disk)/,
  /\b(Format-Volume|Clear-Disk|Stop-Computer|Restart-Computer)\b/i,
  /(^|[;&|(]\s*)format(\.com)?\s+[a-z]:/im,
];

const FOLDER_CHANGERS = new Set(["cd", "pushd", "chdir", "set-location", "sl"]);
const WINDOWS_REMOVERS = new Set(["remove-item", "ri", "del", "erase", "rd", "rmdir"]);
const RECURSE_OPTIONS = new Set(["-r", "-re", "-rec", "-recu", "-recur", "-recurs", "-recurse"]);
const RM_SHORT_OPTIONS = /^-[dfiIPrRvWx]+$/;
const SLASH_SWITCH = /^\/[A-Za-z]$/;

export const DESTRUTIVO = "destrutivo";

export function recursiveRemovalReason(target: string): string {
  return `remoção recursiva fora do projeto (${target})`;
}

/**
 * The targets of a recursive removal, or `null` when the words are no recursive removal. An `rm` that is
 * recursive but names nothing answers an empty list.
 */
export function recursiveRemovalTargets(words: readonly string[]): string[] | null {
  if (words.length === 0) return null;
  const name = commandBaseName(words[0] as string);
  const args = words.slice(1);
  if (name === "rm") return rmTargets(args);
  if (WINDOWS_REMOVERS.has(name)) return switchStyleTargets(args);
  return null;
}

function rmTargets(args: readonly string[]): string[] | null {
  let recursive = false;
  let optionsEnded = false;
  const targets: string[] = [];
  for (const arg of args) {
    if (optionsEnded) {
      targets.push(arg);
    } else if (arg === "--") {
      optionsEnded = true;
    } else if (arg.startsWith("--")) {
      if (arg === "--recursive") recursive = true;
    } else if (arg.startsWith("-") && arg.length > 1) {
      if (RM_SHORT_OPTIONS.test(arg) ? /[rR]/.test(arg) : RECURSE_OPTIONS.has(arg.toLowerCase())) recursive = true;
    } else {
      targets.push(arg);
    }
  }
  return recursive ? targets : null;
}

function switchStyleTargets(args: readonly string[]): string[] | null {
  let recursive = false;
  const targets: string[] = [];
  for (const arg of args) {
    const lower = arg.toLowerCase();
    if (RECURSE_OPTIONS.has(lower) || lower === "/s") {
      recursive = true;
    } else if (!arg.startsWith("-") && !SLASH_SWITCH.test(arg)) {
      targets.push(arg);
    }
  }
  return recursive ? targets : null;
}

function folderChangeTarget(args: readonly string[]): string | undefined {
  return args.find((arg) => !arg.startsWith("-") || arg === "-");
}

/**
 * Screens a shell command before the user is asked to confirm it: a reason to refuse it outright, or `null`.
 * Reads the text only; nothing is run and no file is looked at.
 */
export function classifyCommand(command: string, projectFolder: string): string | null {
  if (DESTRUCTIVE_PATTERNS.some((pattern) => pattern.test(command))) return DESTRUTIVO;
  const folder = new DiretorioTrabalho(projectFolder);
  for (const simple of splitShellCommands(command)) {
    const words = stripCommandPrefixes(simple);
    const name = words.length > 0 ? commandBaseName(words[0] as string) : "";
    if (FOLDER_CHANGERS.has(name)) {
      const target = folderChangeTarget(words.slice(1));
      const unknowable =
        target === undefined ||
        target === "-" ||
        ((target.startsWith("$") || target.startsWith("%")) && !isCurrentFolderReference(target));
      folder.aqui = unknowable ? null : folder.resolver(target);
      continue;
    }
    for (const target of recursiveRemovalTargets(words) ?? []) {
      if (!folder.dentro(folder.resolver(target))) return recursiveRemovalReason(target);
    }
  }
  return null;
}
