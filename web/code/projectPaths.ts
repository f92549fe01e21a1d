import { invalidPathText, invalidWindowsPathText, outsideProjectText } from "./toolTexts";

const driveRoot = /^[A-Za-z]:\//;
const reservedDeviceName = /^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\..*)?$/i;

function isWindowsFolder(folder: string): boolean {
  return /^[A-Za-z]:[/\\]/.test(folder) || folder.startsWith("\\\\") || folder.startsWith("//");
}

function normalise(path: string, windows: boolean): string {
  let root = "/";
  if (windows && driveRoot.test(path)) root = path.slice(0, 3);
  else if (windows && path.startsWith("//")) root = "//";
  const rest = path.startsWith(root) ? path.slice(root.length) : path;
  const parts: string[] = [];
  for (const part of rest.split("/")) {
    if (part === "" || part === ".") continue;
    if (part === "..") parts.pop();
    else parts.push(part);
  }
  const joined = root + parts.join("/");
  return joined.endsWith("/") ? joined.slice(0, -1) : joined;
}

/**
 * The absolute, normalised form of `path` inside the project folder, with "/" separators. A purely lexical check
 * made before the shell checks the same again; throws an Error for a path that leaves the folder.
 */
export function resolveProjectPath(folder: string, path: string): string {
  const windows = isWindowsFolder(folder);
  const base = windows ? folder.replace(/\\/g, "/") : folder;
  const wanted = windows ? path.replace(/\\/g, "/") : path;
  if (wanted.includes("\0")) throw new Error(invalidPathText);
  if (windows) {
    if (wanted.split("/").some((part) => reservedDeviceName.test(part))) throw new Error(invalidPathText);
    const afterDrive = driveRoot.test(wanted) ? wanted.slice(3) : wanted;
    if (afterDrive.includes(":")) throw new Error(invalidWindowsPathText);
  }
  const normalFolder = normalise(base, windows);
  const absolute = wanted.startsWith("/") || (windows && driveRoot.test(wanted));
  const result = normalise(absolute ? wanted : `${normalFolder}/${wanted}`, windows);
  const [left, right] = windows ? [result.toLowerCase(), normalFolder.toLowerCase()] : [result, normalFolder];
  if (left !== right && !left.startsWith(`${right}/`)) throw new Error(outsideProjectText(path));
  return result;
}

/** `p` (a result of `resolveProjectPath`) relative to the folder; "." for the folder itself. */
export function projectRelativePath(folder: string, p: string): string {
  let base = resolveProjectPath(folder, ".");
  if (base.endsWith("/")) base = base.slice(0, -1);
  return p.length === base.length ? "." : p.slice(base.length + 1);
}

/** The text as one single-quoted shell word. */
export function shellQuote(text: string): string {
  return `'${text.replace(/'/g, "'\\''")}'`;
}
