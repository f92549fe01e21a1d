#!/usr/bin/env node
// Main-thread CPU time in Chromium to stream and paint a long Markdown answer with code and math: the chat's own
// path (the stream controller buffers deltas and paints once per frame; MarkdownView re-renders only the blocks
// that changed) against a baseline that re-renders the whole text with react-markdown on every delta. Prints the
// figures and their ratio; asserts nothing.
//
//   node bench/chat/streamPaint.mjs [--sizes 100,200] [--delta 256] [--interval 8]
//
// Sizes are KiB of UTF-8. Every run streams the same pieces on the same timer into a fresh page.

import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { launchChromium } from "../../tests/e2e/browser/lib/chromium.mjs";
import { startTestPage } from "../../tests/e2e/browser/chat/lib/testPage.mjs";
import { markdownAnswer } from "./corpus.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 ? process.argv[at + 1] : fallback;
}

const sizes = option("sizes", "100,200").split(",").map(Number);
const deltaChars = Number(option("delta", "256"));
const intervalMs = Number(option("interval", "8"));

const site = await startTestPage(join(here, "pages/benchPage.tsx"), { title: "Medições do chat" });
const browser = await launchChromium();

/** Main-thread figures of one run, from the DevTools protocol's counters (seconds, cumulative). */
async function measure(mode, text) {
  const page = await browser.context.newPage();
  await page.goto(site.url);
  await page.waitForFunction(() => window.chatBench !== undefined);
  await page.evaluate(() => window.chatBench.warmUp());
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send("Performance.enable");
  const counters = async () =>
    Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
  const before = await counters();
  const run = await page.evaluate((options) => window.chatBench.stream(options), {
    mode,
    text,
    deltaChars,
    intervalMs,
  });
  const after = await counters();
  await page.close();
  const delta = (name) => (after[name] - before[name]) * 1000;
  // TaskDuration: every task of the page's main thread (script, style, layout, paint, garbage collection).
  return { ...run, taskMs: delta("TaskDuration") };
}

const fmt = (ms) => `${ms.toFixed(0).padStart(7)} ms`;

try {
  console.log(
    `Streaming a Markdown answer in pieces of ${deltaChars} characters, one every ${intervalMs} ms (Chromium ${browser.context.browser()?.version() ?? ""})`,
  );
  for (const kib of sizes) {
    const text = markdownAnswer(kib * 1024);
    const ours = await measure("ours", text);
    const remount = await measure("ours-remount", text);
    const baseline = await measure("baseline", text);
    console.log(`\n${kib} KiB (${text.length} characters, ${ours.deltas} deltas)`);
    for (const [label, run] of [
      ["MarkdownView, painted once per frame", ours],
      ["the same, finished reply mounted afresh", remount],
      ["react-markdown on every delta", baseline],
    ]) {
      console.log(
        `  ${label.padEnd(40)} main thread ${fmt(run.taskMs)}   wall ${fmt(run.wallMs)}   longest frame ${fmt(run.longestFrameMs)}   frames ${run.frames}`,
      );
    }
    console.log(`  ratio of main-thread time, baseline / ours: ${(baseline.taskMs / ours.taskMs).toFixed(1)}×`);
  }
} finally {
  await browser.close();
  await site.close();
}
