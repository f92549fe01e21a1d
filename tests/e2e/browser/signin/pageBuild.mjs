// The built interface with a given service URL baked in, so that the page talks to this run's stand-in.

import { mkdtemp } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { webDir, webRequire } from "../lib/paths.mjs";

/** Builds the web interface into a fresh temporary folder; answers the folder. */
export async function buildPageFor(serviceUrl) {
  const outDir = await mkdtemp(join(tmpdir(), "vadivari-signin-dist-"));
  const { build } = await import(pathToFileURL(webRequire.resolve("vite")).href);
  const saved = { url: process.env.VADIVARI_SERVICE_URL, dist: process.env.VADIVARI_DIST_DIR };
  // vite.config.ts reads both when the build loads it.
  process.env.VADIVARI_SERVICE_URL = serviceUrl;
  process.env.VADIVARI_DIST_DIR = outDir;
  try {
    await build({ root: webDir, configFile: join(webDir, "vite.config.ts"), logLevel: "warn" });
  } finally {
    for (const [name, value] of [
      ["VADIVARI_SERVICE_URL", saved.url],
      ["VADIVARI_DIST_DIR", saved.dist],
    ]) {
      if (value === undefined) delete process.env[name];
      else process.env[name] = value;
    }
  }
  return outDir;
}
