#!/usr/bin/env node
// A long conversation in Chromium: opening a thread of 300 messages, scrolling it from its end to its top, and
// streaming a 100 KiB reply at its end, in the chat's own message list against a minimal react-markdown list. For
// each: the time to the first paint of the thread, the longest frame while scrolling and while streaming, and the
// page's JS heap; each figure is the median over the runs, and the ratios are ours / baseline. Asserts nothing.
//
//   node bench/chat/threadScroll.mjs [--messages 300] [--reply-kib 100] [--runs 5] [--delta 256] [--interval 8] [--step 600]
//                                    [--trace file.json]
//
// With --trace, one run of the chat's list only: a Chromium trace of its stream (frames, paint, invalidations) into
// the file; the mark "bench-last-delta" is where the frames that show the finished reply begin.

import { writeFile } from "node:fs/promises";
import { cpus, loadavg } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { launchChromium } from "../../tests/e2e/browser/lib/chromium.mjs";
import { startTestPage } from "../../tests/e2e/browser/chat/lib/testPage.mjs";
import { longConversation } from "./longThread.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));

function textOption(name) {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 ? process.argv[at + 1] : undefined;
}

function option(name, fallback) {
  return Number(textOption(name) ?? fallback);
}

const messageCount = option("messages", 300);
const replyKib = option("reply-kib", 100);
const runs = option("runs", 5);
const deltaChars = option("delta", 256);
const intervalMs = option("interval", 8);
const stepPx = option("step", 600);
const tracePath = textOption("trace");

const traceCategories = [
  "devtools.timeline",
  "disabled-by-default-devtools.timeline",
  "disabled-by-default-devtools.timeline.frame",
  "disabled-by-default-devtools.timeline.invalidationTracking",
  "blink",
  "blink.user_timing",
];

/** Runs `work` under a Chromium trace of the page and writes the trace's events to `path`. */
async function traced(cdp, path, work) {
  const events = [];
  cdp.on("Tracing.dataCollected", ({ value }) => events.push(...value));
  const complete = new Promise((resolve) => cdp.once("Tracing.tracingComplete", resolve));
  await cdp.send("Tracing.start", {
    transferMode: "ReportEvents",
    traceConfig: { includedCategories: traceCategories, recordMode: "recordContinuously" },
  });
  const result = await work();
  await cdp.send("Tracing.end");
  await complete;
  await writeFile(path, JSON.stringify({ traceEvents: events }));
  return result;
}

const { messages, reply } = longConversation(messageCount, replyKib);
const site = await startTestPage(join(here, "threadScrollPage.tsx"), { title: "Medições de uma conversa longa" });
const browser = await launchChromium();

/** The JS heap in use after a full garbage collection, in MiB. */
async function heapMiB(cdp) {
  await cdp.send("HeapProfiler.collectGarbage");
  const { usedSize } = await cdp.send("Runtime.getHeapUsage");
  return usedSize / (1024 * 1024);
}

const scrollFigures = (scrolled) => ({
  scrollLongestMs: scrolled.longestFrameMs,
  scrollMeanMs: scrolled.wallMs / Math.max(1, scrolled.frames),
  scrolledPx: scrolled.scrolledPx,
});

async function measure(mode) {
  const page = await browser.context.newPage();
  try {
    await page.goto(site.url);
    await page.waitForFunction(() => window.threadBench !== undefined);
    await page.evaluate(() => window.threadBench.warmUp());
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send("Performance.enable");
    const taskMs = async () =>
      (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value * 1000;

    const opened = await page.evaluate(({ chosen, thread }) => window.threadBench.open(chosen, thread), {
      chosen: mode,
      thread: messages,
    });
    if (opened.shown < messages.length)
      throw new Error(`${mode}: only ${opened.shown} of ${messages.length} messages shown`);
    const heapOpen = await heapMiB(cdp);
    const scrolled = await page.evaluate((step) => window.threadBench.scroll(step), stepPx);
    // The peer stack re-renders every formula of the reply on every delta: minutes for one run, so it is not
    // streamed; its columns of the stream are empty.
    if (mode === "peer")
      return {
        firstPaintMs: opened.firstPaintMs,
        allShownMs: opened.allShownMs,
        heapOpenMiB: heapOpen,
        ...scrollFigures(scrolled),
      };
    const before = await taskMs();
    const stream = () =>
      page.evaluate((options) => window.threadBench.stream(options), { text: reply, deltaChars, intervalMs });
    const streamed = tracePath ? await traced(cdp, tracePath, stream) : await stream();
    const streamTaskMs = (await taskMs()) - before;
    const heapStream = await heapMiB(cdp);
    return {
      firstPaintMs: opened.firstPaintMs,
      allShownMs: opened.allShownMs,
      heapOpenMiB: heapOpen,
      ...scrollFigures(scrolled),
      streamLongestMs: streamed.longestWhileStreamingMs,
      finishingFrameMs: streamed.finishingFrameMs,
      streamTaskMs,
      streamWallMs: streamed.wallMs,
      deltas: streamed.deltas,
      heapStreamMiB: heapStream,
    };
  } finally {
    await page.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const figures = [
  ["first frame painted with the thread", "firstPaintMs", "ms"],
  ["time until every message is shown", "allShownMs", "ms"],
  ["JS heap with the thread open", "heapOpenMiB", "MiB"],
  ["longest frame while scrolling", "scrollLongestMs", "ms"],
  ["mean frame while scrolling", "scrollMeanMs", "ms"],
  ["longest frame while streaming", "streamLongestMs", "ms"],
  ["the frame that shows it finished", "finishingFrameMs", "ms"],
  ["main-thread time while streaming", "streamTaskMs", "ms"],
  ["wall time of the stream", "streamWallMs", "ms"],
  ["JS heap after the streamed reply", "heapStreamMiB", "MiB"],
];

try {
  const threadKib = messages.reduce((sum, message) => sum + Buffer.byteLength(message.text), 0) / 1024;
  console.log(
    `A thread of ${messages.length} messages (${threadKib.toFixed(0)} KiB of Markdown with math, code and tables), ` +
      `scrolled ${stepPx} px per frame; then a ${(Buffer.byteLength(reply) / 1024).toFixed(0)} KiB reply streamed at its end ` +
      `in pieces of ${deltaChars} characters every ${intervalMs} ms. Median of ${runs} runs, a fresh page each ` +
      `(Chromium ${browser.context.browser()?.version() ?? ""}; load average ${loadavg()
        .map((l) => l.toFixed(1))
        .join(" ")} on ${cpus().length} cores: the machine is shared).`,
  );
  if (tracePath) {
    console.log(`Trace of the stream in ${tracePath}:`, await measure("ours"));
  } else await compare();
} finally {
  await browser.close();
  await site.close();
}

async function compare() {
  const results = { ours: [], baseline: [], peer: [] };
  const orders = [
    ["ours", "baseline", "peer"],
    ["peer", "ours", "baseline"],
    ["baseline", "peer", "ours"],
  ];
  for (let run = 0; run < runs; run++) {
    // The order turns, so that no side always runs on a warmer browser.
    for (const mode of orders[run % orders.length]) results[mode].push(await measure(mode));
  }
  const scrolled = median(results.ours.map((result) => result.scrolledPx));
  console.log(
    `\nThe thread is ${scrolled.toFixed(0)} px high in ours, ${median(results.baseline.map((r) => r.scrolledPx)).toFixed(0)} px in the minimal list, ${median(results.peer.map((r) => r.scrolledPx)).toFixed(0)} px with the peer stack.`,
  );
  console.log(
    "The minimal list: react-markdown alone. The peer stack: react-markdown with remark-gfm, remark-math, rehype-katex\n" +
      "and rehype-highlight, memoised per message.",
  );
  console.log(
    `\n${"".padEnd(36)} ${"MessageList".padStart(12)} ${"minimal".padStart(10)} ${"peer stack".padStart(11)} ${"/ minimal".padStart(10)} ${"/ peer".padStart(8)}`,
  );
  for (const [label, key, unit] of figures) {
    const ours = median(results.ours.map((result) => result[key]));
    const minimal = median(results.baseline.map((result) => result[key]));
    const peer = median(results.peer.map((result) => result[key] ?? Number.NaN));
    const shown = (value) => (Number.isNaN(value) ? "—" : `${value.toFixed(unit === "MiB" ? 1 : 0)} ${unit}`);
    const ratio = (value) => (Number.isNaN(value) ? "—" : `${value.toFixed(2)}×`);
    console.log(
      `${label.padEnd(36)} ${shown(ours).padStart(12)} ${shown(minimal).padStart(10)} ${shown(peer).padStart(11)} ` +
        `${ratio(ours / minimal).padStart(10)} ${ratio(ours / peer).padStart(8)}`,
    );
  }
  console.log(
    `\nLoad average at the end: ${loadavg()
      .map((l) => l.toFixed(1))
      .join(" ")} on ${cpus().length} cores.`,
  );
}
