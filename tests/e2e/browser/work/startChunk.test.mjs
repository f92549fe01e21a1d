// Build check: the scripts the page loads at start hold none of the screens that the sign-in screen and the chat's
// first frame never show (each is a chunk of its own, loaded on demand), and stay within their size budget.

import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, relative, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { pathToFileURL } from "node:url";
import { brotliSize, startFiles } from "../../../../bench/web/startSize.mjs";
import { webDir, webRequire } from "../lib/paths.mjs";

/** Brotli bytes of every start script together. */
const START_BUDGET = 120_000;

// Each screen by the sources that only it holds (a folder ends with "/").
const screens = [
  ["the settings dialog", ["settings/SettingsDialog.tsx", "settings/sections/", "settings/panels/"]],
  ["the connector gallery", ["settings/connectors/"]],
  ["the library page", ["settings/LibraryPage.tsx"]],
  ["the profile page", ["settings/ProfilePage.tsx", "settings/ActivityView.tsx"]],
  ["the task view", ["work/view/WorkTaskView.tsx"]],
  ["the live view", ["work/live/LiveBrowserView.tsx"]],
  ["the task cards", ["work/cards/ApprovalCard.tsx", "work/cards/QuestionCard.tsx"]],
  ["the task files", ["work/files/FileList.tsx"]],
  ["the schedules", ["work/schedules/ScheduleForm.tsx"]],
  ["the tasks dialog", ["work/tasks/WorkTasksPanel.tsx"]],
  ["the task-browser panel", ["taskbrowser/TaskBrowserPanel.tsx"]],
  ["the task-browser run", ["taskbrowser/runTaskBrowser.ts", "code/runAgent.ts"]],
  ["the coding workspace", ["code/workspaces/CodeWorkspaces.tsx", "code/screen/"]],
  ["the conversation thread", ["chat/messages/MessageList.tsx", "chat/markdown/MarkdownView.tsx"]],
];

let outDir;
let start;
let lazy;

/** The web sources a built script holds, relative to web/, from its source map. */
function sourcesOf(file) {
  const map = JSON.parse(readFileSync(join(outDir, `${file}.map`), "utf8"));
  const base = resolve(outDir, file, "..");
  return map.sources.map((source) => relative(webDir, resolve(base, source)).replaceAll("\\", "/"));
}

const holds = (sources, owned) =>
  sources.filter((source) => owned.some((own) => (own.endsWith("/") ? source.startsWith(own) : source === own)));

before(async () => {
  outDir = await mkdtemp(join(tmpdir(), "vadivari-start-"));
  const { build } = await import(pathToFileURL(webRequire.resolve("vite")).href);
  await build({
    root: webDir,
    configFile: join(webDir, "vite.config.ts"),
    logLevel: "warn",
    build: { outDir, emptyOutDir: true, sourcemap: true },
  });
  const files = startFiles(outDir);
  const scripts = files.filter((file) => file.endsWith(".js"));
  start = { scripts, sources: scripts.flatMap(sourcesOf) };
  const atStart = new Set(scripts);
  lazy = readdirSync(join(outDir, "assets"))
    .map((name) => `assets/${name}`)
    .filter((file) => file.endsWith(".js") && !atStart.has(file))
    .flatMap(sourcesOf);
});
after(() => rm(outDir, { recursive: true, force: true }));

describe("the start scripts", () => {
  for (const [screen, owned] of screens) {
    test(`hold none of ${screen}, which a chunk loaded on demand holds`, () => {
      assert.ok(holds(lazy, owned).length > 0, `no chunk holds ${screen}: the check would pass on nothing`);
      assert.deepEqual(holds(start.sources, owned), [], `the start scripts hold ${screen}`);
    });
  }

  test(`are at most ${String(START_BUDGET / 1000)} KB as Brotli`, () => {
    const size = start.scripts.reduce((sum, file) => sum + brotliSize(readFileSync(join(outDir, file))), 0);
    assert.ok(size <= START_BUDGET, `the start scripts are ${String(size)} bytes as Brotli`);
  });
});
