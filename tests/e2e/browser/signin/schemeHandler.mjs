// The kelvadore: handler for tests: the desktop entry installed into temporary XDG folders through the same CMake
// helper the install rules use, and a reader of such an entry.

import { execFile } from "node:child_process";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { promisify } from "node:util";
import { repoRoot } from "../lib/paths.mjs";

const run = promisify(execFile);

export const desktopEntryName = "ai.kelvadore.chat.desktop";

/** Registers `executable` as the handler of kelvadore: links in these folders only; answers the entry's path. */
export async function installSchemeHandler({ executable, dataHome, configHome }) {
  await run("cmake", [
    `-DVADIVARI_EXECUTABLE=${executable}`,
    `-DVADIVARI_XDG_DATA_HOME=${dataHome}`,
    `-DVADIVARI_XDG_CONFIG_HOME=${configHome}`,
    "-P",
    join(repoRoot, "cmake/Install.cmake"),
  ]);
  return join(dataHome, "applications", desktopEntryName);
}

/** The keys of the entry's [Desktop Entry] group, string escapes undone. */
export async function readDesktopEntry(path) {
  const keys = {};
  let inGroup = false;
  for (const line of (await readFile(path, "utf8")).split("\n")) {
    if (line.startsWith("[")) {
      inGroup = line === "[Desktop Entry]";
      continue;
    }
    const at = line.indexOf("=");
    if (!inGroup || at < 0 || line.startsWith("#")) continue;
    keys[line.slice(0, at).trim()] = line
      .slice(at + 1)
      .trim()
      .replace(/\\([sntr\\])/g, (_, c) => ({ s: " ", n: "\n", t: "\t", r: "\r", "\\": "\\" })[c]);
  }
  return keys;
}

/** The words of an Exec value as a launcher reads them (quoted words with \" \` \$ \\ escapes). */
export function execWords(value) {
  const words = [];
  let at = 0;
  while (at < value.length) {
    if (value[at] === " ") {
      at += 1;
      continue;
    }
    let word = "";
    if (value[at] === '"') {
      at += 1;
      while (at < value.length && value[at] !== '"') {
        if (value[at] === "\\" && at + 1 < value.length) at += 1;
        word += value[at];
        at += 1;
      }
      at += 1;
    } else {
      while (at < value.length && value[at] !== " ") word += value[at++];
    }
    words.push(word.replace(/%%/g, "%"));
  }
  return words;
}
