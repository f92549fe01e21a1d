// Debian's Chromium driven by playwright-core: never a downloaded browser, always a fresh profile.

import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { webRequire } from "./paths.mjs";

export const chromiumPath = "/usr/bin/chromium";
export const chromiumFlags = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
];

/** Launches Chromium with a fresh user-data dir; `close` ends it and removes the dir. */
export async function launchChromium() {
  const { chromium } = webRequire("playwright-core");
  const userDataDir = await mkdtemp(join(tmpdir(), "vadivari-chromium-"));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: chromiumPath,
    headless: true,
    args: chromiumFlags,
  });
  return {
    context,
    async close() {
      await context.close();
      await rm(userDataDir, { recursive: true, force: true });
    },
  };
}
