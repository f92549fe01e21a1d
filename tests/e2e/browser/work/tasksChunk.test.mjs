// Build check: the tasks dialog is a script chunk of its own, loaded on demand, and none of it rides in the
// scripts the page loads at start.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, describe, test } from "node:test";
import { pathToFileURL } from "node:url";
import { webDir, webRequire } from "../lib/paths.mjs";

const PANEL = "work/tasks/WorkTasksPanel.tsx";
// A class name that only the dialog's own markup holds.
const MARKER = "vn-work-task-open";

const folders = [];
after(() => Promise.all(folders.map((folder) => rm(folder, { recursive: true, force: true }))));

/** Builds with the web project's own configuration and answers the manifest and a reader of the built files. */
async function build(input) {
  const outDir = await mkdtemp(join(tmpdir(), "vadivari-chunks-"));
  folders.push(outDir);
  const { build } = await import(pathToFileURL(webRequire.resolve("vite")).href);
  await build({
    root: webDir,
    configFile: join(webDir, "vite.config.ts"),
    logLevel: "warn",
    build: { outDir, emptyOutDir: true, manifest: true, ...(input ? { rolldownOptions: { input } } : {}) },
  });
  const manifest = JSON.parse(readFileSync(join(outDir, ".vite/manifest.json"), "utf8"));
  return { manifest, text: (file) => readFileSync(join(outDir, file), "utf8") };
}

/** The chunks loaded with an entry: the entry and, transitively, its static imports. */
function loadedAtStart(manifest, key) {
  const keys = new Set();
  const visit = (name) => {
    if (keys.has(name) || !manifest[name]) return;
    keys.add(name);
    for (const next of manifest[name].imports ?? []) visit(next);
  };
  visit(key);
  return keys;
}

function expectOwnChunk(manifest, text, entryKey) {
  const panel = manifest[PANEL];
  assert.ok(panel, "the tasks dialog is not a chunk of its own");
  assert.equal(panel.isDynamicEntry, true, "the tasks dialog is not loaded on demand");
  const start = loadedAtStart(manifest, entryKey);
  assert.ok(!start.has(PANEL), "the tasks dialog's chunk is loaded at start");
  assert.ok(text(panel.file).includes(MARKER), "the dialog's chunk does not hold the dialog");
  for (const key of start) assert.ok(!text(manifest[key].file).includes(MARKER), `${key} holds part of the dialog`);
}

describe("the tasks dialog's chunk", () => {
  test("stays out of the start scripts of a page that imports the task views and loads the dialog on demand", async () => {
    const scratch = await mkdtemp(join(tmpdir(), "vadivari-chunk-entry-"));
    folders.push(scratch);
    const entry = join(scratch, "entry.ts");
    await writeFile(
      entry,
      [
        `import * as work from ${JSON.stringify(join(webDir, "work/index.ts"))};`,
        `import * as foundation from ${JSON.stringify(join(webDir, "foundation/index.ts"))};`,
        // A page build keeps no exports; what the page keeps must reach a global.
        `Object.assign(globalThis, { work, foundation, openTasks: () => import(${JSON.stringify(join(webDir, PANEL))}) });`,
      ].join("\n"),
    );
    const { manifest, text } = await build(entry);
    const entryKey = Object.keys(manifest).find((key) => manifest[key].isEntry);
    expectOwnChunk(manifest, text, entryKey);
  });

  test("is a chunk of its own in the built interface", async (t) => {
    const { manifest, text } = await build(null);
    if (!manifest[PANEL]) {
      // Nothing imports the dialog yet: the start scripts must not hold it either way.
      for (const key of loadedAtStart(manifest, "index.html"))
        assert.ok(!text(manifest[key].file).includes(MARKER), `${key} holds part of the dialog`);
      t.skip("the chat screen does not load the tasks dialog yet");
      return;
    }
    expectOwnChunk(manifest, text, "index.html");
  });
});
