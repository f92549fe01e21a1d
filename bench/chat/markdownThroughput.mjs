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
    `Rendering a corpus of ${(bytes / 1024).toFixed(0)} KiB, ${passes} passes (median of the repeated passes)`,
  );
  const [ours, theirs] = results;
  console.log(
    `  ${ours.label.padEnd(28)} first pass ${ours.passesMs[0].toFixed(1).padStart(7)} ms ${rate(ours.passesMs[0])}`,
  );
  const oursRepeat = median(ours.passesMs.slice(1));
  const theirsRepeat = median(theirs.passesMs.slice(1));
  console.log(`  ${ours.label.padEnd(28)} repeated   ${oursRepeat.toFixed(1).padStart(7)} ms ${rate(oursRepeat)}`);
  console.log(
    `  ${theirs.label.padEnd(28)} repeated   ${theirsRepeat.toFixed(1).padStart(7)} ms ${rate(theirsRepeat)}`,
  );
  console.log(
    `  ratio of time, MarkdownView / markdown-it: first pass ${(ours.passesMs[0] / theirsRepeat).toFixed(1)}×, repeated ${(oursRepeat / theirsRepeat).toFixed(1)}×`,
  );
} finally {
  await browser.close();
  await site.close();
}
