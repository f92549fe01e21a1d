/**
 * A path as folder names from its root; `null` stands for a path that cannot be known without running the
 * command (a variable, the home folder, a climb above the root).
 */
export type Segmentos = readonly string[] | null;

const DRIVE = /^([A-Za-z]):/;
const DRIVE_SEGMENT = /^[a-z]:$/;
const SEPARATOR_RUN = /[/\\]+/;
const HOME_NAMES = "(?:USERPROFILE|HOME|HOMEPATH|HOMEDRIVE)";
const HOME_REFERENCE = new RegExp(
  "^(?:~[^/\\\\]*|\\$HOME|\\$\\{HOME\\}|\\$USERPROFILE|\\$\\{USERPROFILE\\}" +
    `|\\$env:${HOME_NAMES}|\\$\\{env:${HOME_NAMES}\\}` +
    "|%(?:USERPROFILE|HOMEPATH|HOMEDRIVE)%)(?=$|[/\\\\])",
  "i",
);
const CURRENT_FOLDER_REFERENCE = /^(?:\$PWD|\$\{PWD\})(?=$|[/\\])/;

export function isAbsolutePath(path: string): boolean {
  return path.startsWith("/") || path.startsWith("\\") || DRIVE.test(path);
}

export function isHomeReference(path: string): boolean {
  return HOME_REFERENCE.test(path);
}

export function isCurrentFolderReference(path: string): boolean {
  return CURRENT_FOLDER_REFERENCE.test(path);
}

/** Segments of an absolute path. A ".." with nothing left to remove leaves the root alone. */
export function absoluteSegments(path: string): string[] {
  const drive = DRIVE.exec(path);
  const root = drive ? [`${(drive[1] as string).toLowerCase()}:`] : [];
  const rest = drive ? path.slice(2) : path;
  const segments = [...root];
  for (const part of rest.split(SEPARATOR_RUN)) {
    if (part === "" || part === ".") continue;
    if (part === "..") {
      if (segments.length > root.length) {
        segments.pop();
        continue;
      }
      return root;
    }
    segments.push(part);
  }
  return segments;
}

/** The working-folder tracker of one classification: the project folder and the current folder. */
export class DiretorioTrabalho {
  /** The project folder, or `null` when it is not an absolute path. */
  readonly raiz: readonly string[] | null;
  /** The project folder has a drive letter: names compare ignoring letter case. */
  readonly windows: boolean;
  aqui: Segmentos;

  constructor(projectFolder: string) {
    this.raiz = isAbsolutePath(projectFolder) ? absoluteSegments(projectFolder) : null;
    this.windows = DRIVE.test(projectFolder);
    this.aqui = this.raiz ?? [];
  }

  resolver(path: string): Segmentos {
    if (isHomeReference(path)) return null;
    const text = isCurrentFolderReference(path) ? path.replace(CURRENT_FOLDER_REFERENCE, ".") : path;
    if (isAbsolutePath(text)) return this.raiz === null ? null : absoluteSegments(text);
    if (this.aqui === null) return null;
    const segments = [...this.aqui];
    const floor = this.windows && segments.length > 0 && DRIVE_SEGMENT.test(segments[0] as string) ? 1 : 0;
    for (const part of text.split(SEPARATOR_RUN)) {
      if (part === "" || part === ".") continue;
      if (part === "..") {
        if (segments.length <= floor) return null;
        segments.pop();
      } else {
        segments.push(part);
      }
    }
    return segments;
  }

  dentro(segments: Segmentos): boolean {
    if (segments === null) return false;
    const raiz = this.raiz;
    if (raiz === null) return true;
    if (segments.length < raiz.length) return false;
    const same = this.windows
      ? (a: string, b: string) => a.toLowerCase() === b.toLowerCase()
      : (a: string, b: string) => a === b;
    return raiz.every((segment, i) => same(segment, segments[i] as string));
  }
}
