#!/usr/bin/env node
// MarkdownView's render throughput in Chromium on a fixed corpus (prose, math, code, lists and tables), against
// markdown-it rendering the same corpus to a string in the same page. MarkdownView does more: it builds DOM,
// typesets the math with KaTeX and highlights the code; markdown-it leaves both as text. Prints the figures;
// asserts nothing.
//
//   node bench/chat/markdownThroughput.mjs [--kib 64] [--passes 15]
//
// The first pass of MarkdownView typesets and highlights everything; later passes find formulas and code in its
// caches, as re-rendering a conversation does.

import { cpus, loadavg } from "node:os";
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

const kib = Number(option("kib", "64"));
const passes = Number(option("passes", "15"));
const corpus = markdownAnswer(kib * 1024);
const bytes = Buffer.byteLength(corpus);

const site = await startTestPage(join(here, "pages/benchPage.tsx"), { title: "Medições do chat" });
const browser = await launchChromium();

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const rate = (ms) => `${(bytes / 1e6 / (ms / 1000)).toFixed(2).padStart(7)} MB/s`;

try {
  const page = await browser.context.newPage();
  await page.goto(site.url);
  await page.waitForFunction(() => window.chatBench !== undefined);
  await page.evaluate(() => window.chatBench.warmUp());
  const results = await page.evaluate(({ text, count }) => window.chatBench.throughput(text, count), {
    text: corpus,
    count: passes,
  });
  await page.close();

  console.log(
    `Rendering a corpus of ${(bytes / 1024).toFixed(0)} KiB, ${passes} passes (median of the repeated passes; ` +
      `load average ${loadavg()
        .map((l) => l.toFixed(1))
        .join(" ")} on ${cpus().length} cores: the machine is shared)`,
  );
  const [ours, theirs, oursParse, theirsParse, peer, katexAlone, highlightAlone] = results;
  const repeated = (series) => median(series.passesMs.slice(1));
  const line = (label, which, ms) =>
    console.log(`  ${label.padEnd(28)} ${which.padEnd(10)} ${ms.toFixed(1).padStart(7)} ms ${rate(ms)}`);
  line(ours.label, "first pass", ours.passesMs[0]);
  line(ours.label, "repeated", repeated(ours));
  line(peer.label, "first pass", peer.passesMs[0]);
  line(peer.label, "every pass", median(peer.passesMs));
  line(theirs.label, "repeated", repeated(theirs));
  line(oursParse.label, "repeated", repeated(oursParse));
  line(theirsParse.label, "repeated", repeated(theirsParse));
  console.log(
    `  where a first pass goes: KaTeX alone on every formula ${katexAlone.passesMs[0].toFixed(1)} ms, ` +
      `highlight.js alone on every code block ${highlightAlone.passesMs[0].toFixed(1)} ms (the peer stack runs both too)`,
  );
  const times = (a, b) => `${(a / b).toFixed(2)}×`;
  console.log(
    `  speed, ours over the peer stack (peer time / ours): first pass ${times(median(peer.passesMs), ours.passesMs[0])} ` +
      `(${times(peer.passesMs[0], ours.passesMs[0])} against its own first pass), ` +
      `repeated ${times(median(peer.passesMs), repeated(ours))}`,
  );
  console.log(
    `  speed of the parse, ours over markdown-it's parse: ${times(repeated(theirsParse), repeated(oursParse))}`,
  );
  console.log(
    `  ratio of time, MarkdownView / markdown-it to a string: first pass ${(ours.passesMs[0] / repeated(theirs)).toFixed(1)}×, ` +
      `repeated ${(repeated(ours) / repeated(theirs)).toFixed(1)}×`,
  );
} finally {
  await browser.close();
  await site.close();
}
