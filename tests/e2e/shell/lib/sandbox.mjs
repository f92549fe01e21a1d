// A private home for one run of the program: its single-instance socket, keyring session, storage and
// code-roots.json are the test's own, and nothing touches the real home.

import { chmodSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const appIdentifier = "ai.kelvadore.chat";

/**
 * Creates HOME (with Downloads), the XDG data, config and cache folders and a 0700 runtime folder under one
 * fresh temporary folder. `env` is the process environment with those folders in place (DISPLAY and the bus
 * address are kept). `remove` deletes everything.
 */
export function createSandbox(prefix = "vv-shell-") {
  const root = mkdtempSync(join(tmpdir(), prefix));
  const home = join(root, "home");
  const downloads = join(home, "Downloads");
  const dataHome = join(root, "data");
  const configHome = join(root, "config");
  const cacheHome = join(root, "cache");
  const runtimeDir = join(root, "runtime");
  for (const dir of [downloads, dataHome, configHome, cacheHome, runtimeDir]) {
    mkdirSync(dir, { recursive: true });
  }
  // The single-instance socket refuses a runtime folder that others can enter.
  chmodSync(runtimeDir, 0o700);
  writeFileSync(join(configHome, "user-dirs.dirs"), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
  const env = {
    ...process.env,
    HOME: home,
    XDG_DATA_HOME: dataHome,
    XDG_CONFIG_HOME: configHome,
    XDG_CACHE_HOME: cacheHome,
    XDG_RUNTIME_DIR: runtimeDir,
    XDG_DOWNLOAD_DIR: downloads,
  };
  return {
    root,
    home,
    downloads,
    dataHome,
    configHome,
    cacheHome,
    runtimeDir,
    /** The program's application-data folder (code-roots.json, the web view's storage). */
    appDataDir: join(dataHome, appIdentifier),
    env,
    remove() {
      rmSync(root, { recursive: true, force: true });
    },
  };
}
