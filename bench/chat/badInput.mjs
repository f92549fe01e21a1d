#!/usr/bin/env node
// The bad inputs in Chromium: a 2 MB answer on one line, 10,000 one-line messages, a formula of 50,000 characters,
// one reply event read in pieces of one byte, and 64 MiB without a line break. For each, the longest frame (from the
// step until the page is quiet) and the JS heap, in the chat's own list and, where it applies, in the minimal
// react-markdown list of threadScroll.mjs; medians over the runs, ratios ours / minimal. Asserts nothing.
//
//   node bench/chat/badInput.mjs [--runs 5] [--only answer,messages,formula,bytes,unbroken] [--formula 50000] [--messages 10000]

import { cpus, loadavg } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { launchChromium } from "../../tests/e2e/browser/lib/chromium.mjs";
import { startTestPage } from "../../tests/e2e/browser/chat/lib/testPage.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 ? process.argv[at + 1] : fallback;
}

const runs = Number(option("runs", 5));
const only = option("only", "answer,messages,formula,bytes,unbroken").split(",");
const formulaChars = Number(option("formula", 50_000));
const messageCount = Number(option("messages", 10_000));

function message(i, role, text) {
  return {
    id: `m${i + 1}`,
    conversationId: "c1",
    parentId: i === 0 ? null : `m${i}`,
    role,
    content: [{ type: "text", text }],
    text,
    model: role === "user" ? null : "vorn/orvan-2",
    status: "complete",
    inputTokens: 0,
    outputTokens: 0,
    costUsd: 0,
    error: null,
    generationMs: role === "user" ? null : 4200,
    createdAt: new Date(Date.UTC(2026, 2, 2, 9) + i * 60_000).toISOString(),
  };
}

/** 2 MB of prose with inline marks and no line break. */
function oneLine(bytes) {
  const words = [];
  let size = 0;
  for (let n = 0; size < bytes; n++) {
    const word =
      n % 50 === 0 ? `**ponto ${n}**` : n % 37 === 0 ? `\`valor_${n}\`` : n % 11 === 0 ? "ação" : `palavra${n % 97}`;
    words.push(word);
    size += Buffer.byteLength(word) + 1;
  }
  return words.join(" ");
}

/** A display formula of `chars` characters: a long sum of distinct terms. */
function longFormula(chars) {
  const terms = [];
  let size = 0;
  for (let n = 1; size < chars - 8; n++) {
    const term = `\\frac{x_{${n}}}{${n}+y}`;
    terms.push(term);
    size += term.length + 1;
  }
  return `$$\n${terms.join("+")}\n$$`;
}

const question = (i) => message(i, "user", "Responde, por favor.");
const cases = {
  answer: {
    label: "a 2 MB answer on one line",
    thread: () => {
      const text = oneLine(2 * 1000 * 1000);
      return { messages: [question(0), message(1, "assistant", text)], stream: text, deltaChars: 16 * 1024 };
    },
  },
  messages: {
    label: `${messageCount.toLocaleString("en")} one-line messages`,
    thread: () => ({
      messages: Array.from({ length: messageCount }, (_, i) =>
        message(i, i % 2 === 0 ? "user" : "assistant", `Mensagem ${i + 1}: uma linha só, com *ênfase* e \`código\`.`),
      ),
    }),
  },
  formula: {
    label: `a formula of ${formulaChars.toLocaleString("en")} characters`,
    thread: () => {
      const text = `Eis a soma:\n\n${longFormula(formulaChars)}\n\nE o resto.`;
      return { messages: [question(0), message(1, "assistant", text)], stream: text, deltaChars: 1024 };
    },
  },
};

const site = await startTestPage(join(here, "badInputPage.tsx"), { title: "Medições de entradas más" });
const browser = await launchChromium();

async function heapMiB(cdp) {
  await cdp.send("HeapProfiler.collectGarbage");
  return (await cdp.send("Runtime.getHeapUsage")).usedSize / 1048576;
}

/** The highest JS heap in use while `work` runs, sampled every 20 ms, in MiB. */
async function peakHeap(cdp, work) {
  let peak = 0;
  let running = true;
  const sampler = (async () => {
    while (running) {
      peak = Math.max(peak, (await cdp.send("Runtime.getHeapUsage")).usedSize);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  })();
  try {
    return { answer: await work(), peakMiB: () => peak / 1048576 };
  } finally {
    running = false;
    await sampler;
  }
}

async function withPage(work) {
  const page = await browser.context.newPage();
  try {
    await page.goto(site.url);
    await page.waitForFunction(() => window.threadBench !== undefined && window.badInputBench !== undefined);
    await page.evaluate(() => window.threadBench.warmUp());
    const cdp = await browser.context.newCDPSession(page);
    return await work(page, cdp);
  } finally {
    await page.close();
  }
}

/** Opens the thread (and scrolls it where it is taller than the view), then streams its reply afresh (ours only). */
async function threadCase(mode, data) {
  return withPage(async (page, cdp) => {
    const figures = {};
    const { answer: opened, peakMiB } = await peakHeap(cdp, () =>
      page.evaluate(
        ({ chosen, messages }) => window.badInputBench.watch(() => window.threadBench.open(chosen, messages), 1000),
        { chosen: mode, messages: data.messages },
      ),
    );
    figures.openFrameMs = opened.longestFrameMs;
    figures.firstPaintMs = opened.answer.firstPaintMs;
    figures.shownMs = opened.answer.allShownMs;
    figures.openPeakMiB = peakMiB();
    figures.openHeapMiB = await heapMiB(cdp);
    if (data.messages.length > 2) {
      const scrolled = await page.evaluate(() =>
        window.badInputBench.watch(() => window.threadBench.scroll(4000), 200),
      );
      figures.scrollFrameMs = scrolled.longestFrameMs;
    }
    if (data.stream && mode === "ours") {
      // A fresh thread: only the question, then the reply streams in.
      await page.evaluate(() => window.threadBench.open("ours", []));
      const { answer: streamed, peakMiB: streamPeak } = await peakHeap(cdp, () =>
        page.evaluate(
          ({ text, deltaChars }) =>
            window.badInputBench.watch(() => window.threadBench.stream({ text, deltaChars, intervalMs: 8 }), 1000),
          { text: data.stream, deltaChars: data.deltaChars },
        ),
      );
      figures.streamFrameMs = streamed.answer.longestWhileStreamingMs;
      figures.finishFrameMs = Math.max(streamed.answer.finishingFrameMs, streamed.longestFrameMs);
      figures.streamPeakMiB = streamPeak();
      figures.streamHeapMiB = await heapMiB(cdp);
    }
    return figures;
  });
}

async function sseCase(kind, floor) {
  return withPage(async (page, cdp) => {
    const base = await heapMiB(cdp);
    const { answer, peakMiB } = await peakHeap(cdp, () =>
      page.evaluate(([k, f]) => window.badInputBench.sse(k, f), [kind, floor]),
    );
    return { ...answer, peakMiB: peakMiB() - base, heapMiB: (await heapMiB(cdp)) - base };
  });
}

const median = (values) => {
  const sorted = values.filter((v) => v !== undefined).sort((a, b) => a - b);
  if (sorted.length === 0) return Number.NaN;
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const shown = (value, unit) => (Number.isNaN(value) ? "—" : `${value.toFixed(unit === "MiB" ? 1 : 0)} ${unit}`);
const ratio = (value) => (Number.isNaN(value) ? "—" : `${value.toFixed(2)}×`);
const load = () =>
  loadavg()
    .map((l) => l.toFixed(1))
    .join(" ");

const threadRows = [
  ["longest frame, opening the thread", "openFrameMs", "ms"],
  ["first frame painted with the thread", "firstPaintMs", "ms"],
  ["time until every message is shown", "shownMs", "ms"],
  ["peak JS heap while opening", "openPeakMiB", "MiB"],
  ["JS heap with the thread open", "openHeapMiB", "MiB"],
  ["longest frame while scrolling", "scrollFrameMs", "ms"],
  ["longest frame while it streams", "streamFrameMs", "ms"],
  ["longest frame once it is finished", "finishFrameMs", "ms"],
  ["peak JS heap while streaming", "streamPeakMiB", "MiB"],
  ["JS heap after the stream", "streamHeapMiB", "MiB"],
];

try {
  console.log(
    `Bad inputs: longest frame from each step until the page has been quiet (no frame of 50 ms or more) for 1 s, ` +
      `and the JS heap. Median of ${runs} runs, a fresh page each (Chromium ${browser.context.browser()?.version() ?? ""}; ` +
      `load average ${load()} on ${cpus().length} cores: the machine is shared). The minimal list: react-markdown ` +
      "alone, memoised per message; it does not stream here (it renders the whole text again on every delta).",
  );
  for (const name of only.filter((n) => n in cases)) {
    const data = cases[name].thread();
    const results = { ours: [], baseline: [] };
    for (let run = 0; run < runs; run++) {
      for (const mode of run % 2 === 0 ? ["ours", "baseline"] : ["baseline", "ours"]) {
        results[mode].push(await threadCase(mode, data));
      }
    }
    console.log(`\n${cases[name].label}`);
    console.log(`${"".padEnd(36)} ${"MessageList".padStart(12)} ${"minimal".padStart(10)} ${"/ minimal".padStart(10)}`);
    for (const [label, key, unit] of threadRows) {
      const ours = median(results.ours.map((r) => r[key]));
      if (Number.isNaN(ours)) continue;
      const minimal = median(results.baseline.map((r) => r[key]));
      console.log(
        `${label.padEnd(36)} ${shown(ours, unit).padStart(12)} ${shown(minimal, unit).padStart(10)} ${ratio(ours / minimal).padStart(10)}`,
      );
    }
  }
  const sseCases = [
    ["bytes", "one 0.3 MiB reply event in pieces of one byte: readSseEvents against decoding alone"],
    ["unbroken", "64 MiB without a line break in 64 KiB reads: readSseEvents against decoding alone"],
  ];
  for (const [kind, label] of sseCases.filter(([k]) => only.includes(k))) {
    const results = { reader: [], floor: [] };
    for (let run = 0; run < runs; run++) {
      for (const floor of run % 2 === 0 ? [false, true] : [true, false]) {
        results[floor ? "floor" : "reader"].push(await sseCase(kind, floor));
      }
    }
    const last = results.reader.at(-1);
    console.log(`\n${label}`);
    console.log(`  events ${last.events}, characters of data ${last.chars}, error: ${last.error ?? "none"}`);
    console.log(
      `${"".padEnd(38)} ${"the reader".padStart(11)} ${"decode only".padStart(12)} ${"/ decode".padStart(9)}`,
    );
    for (const [name, key, unit] of [
      ["longest frame while reading", "longestFrameMs", "ms"],
      ["peak JS heap above the page's own", "peakMiB", "MiB"],
      ["JS heap after, above the page's own", "heapMiB", "MiB"],
    ]) {
      const ours = median(results.reader.map((r) => r[key]));
      const floor = median(results.floor.map((r) => r[key]));
      console.log(
        `  ${name.padEnd(36)} ${shown(ours, unit).padStart(11)} ${shown(floor, unit).padStart(12)} ${ratio(ours / floor).padStart(9)}`,
      );
    }
  }
  console.log(`\nLoad average at the end: ${load()} on ${cpus().length} cores.`);
} finally {
  await browser.close();
  await site.close();
}
