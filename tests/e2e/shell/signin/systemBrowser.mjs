// Makes fakeBrowser.mjs the default web browser of a private home: a desktop entry for http and https in its
// XDG data folder, made the default in its XDG config folder, so that the program's opener (xdg-open) reaches it.
// The kelvadore: callback goes to the program itself through the entry the install rules write.

import { execFile } from "node:child_process";
import { chmod, mkdir, readFile, writeFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { installSchemeHandler } from "../../browser/signin/schemeHandler.mjs";

const run = promisify(execFile);
const here = dirname(fileURLToPath(import.meta.url));
const browserEntry = "vadivari-test-browser.desktop";

/** xdg-open and xdg-mime keep to the generic desktop: only the private folders decide. */
export const genericDesktop = { XDG_CURRENT_DESKTOP: "X-Generic" };

/** Paths without blanks or quotes: they go into an Exec key as they are. */
function plainPath(path) {
  if (!/^[A-Za-z0-9/._-]+$/.test(path)) throw new Error(`path unfit for a desktop entry: ${path}`);
  return path;
}

/**
 * Installs the browser and the program's kelvadore: handler into `dataHome` and `configHome`; the browser notes
 * what it does in the journal under `workDir`. Answers {journal, read()}, read() giving the journal's entries.
 */
export async function installSystemBrowser({ program, dataHome, configHome, workDir }) {
  await mkdir(workDir, { recursive: true });
  const journal = join(workDir, "browser-journal.jsonl");
  await writeFile(journal, "");
  const launcher = plainPath(join(workDir, "browser"));
  await writeFile(
    launcher,
    `#!/bin/sh\nexec "${process.execPath}" "${join(here, "fakeBrowser.mjs")}" "${journal}" "$1"\n`,
  );
  await chmod(launcher, 0o755);

  const applications = join(dataHome, "applications");
  await mkdir(applications, { recursive: true });
  await writeFile(
    join(applications, browserEntry),
    [
      "[Desktop Entry]",
      "Type=Application",
      "Name=Test browser",
      `Exec=${launcher} %u`,
      "Terminal=false",
      "MimeType=x-scheme-handler/http;x-scheme-handler/https;",
      "",
    ].join("\n"),
  );
  const env = { ...process.env, ...genericDesktop, XDG_DATA_HOME: dataHome, XDG_CONFIG_HOME: configHome };
  for (const type of ["x-scheme-handler/http", "x-scheme-handler/https"]) {
    await run("xdg-mime", ["default", browserEntry, type], { env });
  }
  await installSchemeHandler({ executable: program, dataHome, configHome });

  return {
    journal,
    async read() {
      const text = await readFile(journal, "utf8");
      return text
        .split("\n")
        .filter((line) => line !== "")
        .map((line) => JSON.parse(line));
    },
  };
}
