// The built page and small test bundles of web modules, made with the web project's own Vite.

import { existsSync } from "node:fs";
import { mkdtemp } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { repoRoot, webDir, webRequire } from "./paths.mjs";

async function vite() {
  return import(pathToFileURL(webRequire.resolve("vite")).href);
}

/**
 * The built page: VADIVARI_DIST_DIR or the repository's dist/ when it holds a build, else a fresh build into a
 * temporary folder (with the loopback service URL of the test build).
 */
export async function builtPage() {
  const dist = process.env.VADIVARI_DIST_DIR ?? join(repoRoot, "dist");
  if (existsSync(join(dist, "index.html"))) return dist;
  const outDir = await mkdtemp(join(tmpdir(), "vadivari-dist-"));
  const { build } = await vite();
  process.env.VADIVARI_SERVICE_URL ??= `http://127.0.0.1:${process.env.VADIVARI_STANDIN_PORT ?? 37519}`;
  const previous = process.env.VADIVARI_DIST_DIR;
  process.env.VADIVARI_DIST_DIR = outDir;
  try {
    await build({ root: webDir, configFile: join(webDir, "vite.config.ts"), logLevel: "warn" });
  } finally {
    if (previous === undefined) delete process.env.VADIVARI_DIST_DIR;
    else process.env.VADIVARI_DIST_DIR = previous;
  }
  return outDir;
}

/** Bundles one web module (and what it imports) into a single ES module file; answers its path. */
export async function bundleModule(entry, serviceUrl) {
  const outDir = await mkdtemp(join(tmpdir(), "vadivari-bundle-"));
  const { build } = await vite();
  await build({
    root: webDir,
    configFile: false,
    logLevel: "warn",
    define: { __VADIVARI_SERVICE_URL__: JSON.stringify(serviceUrl) },
    build: {
      outDir,
      emptyOutDir: true,
      minify: false,
      lib: { entry, formats: ["es"], fileName: () => "bundle.js" },
    },
  });
  return join(outDir, "bundle.js");
}
