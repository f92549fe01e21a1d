#!/usr/bin/env node
// Typing in Chromium beside a long thread: the 300 messages of the thread benchmark in the chat's MessageList, and
// under them the chat's Composer against a plain text area with the composer's class (the floor). Per key press:
// the synchronous work (keydown until its input event has been handled) and keydown to the second animation frame
// after it; medians over every key press, the ratio Composer / plain. Asserts nothing.
//
//   node bench/web/typing.mjs [--messages 300] [--runs 5]

import { cpus, loadavg } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { launchChromium } from "../../tests/e2e/browser/lib/chromium.mjs";
import { startTestPage } from "../../tests/e2e/browser/chat/lib/testPage.mjs";
import { longConversation } from "../chat/longThread.mjs";
import { figureRows, typedText, typingProbe } from "./typingProbe.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const option = (name, fallback) => {
  const at = process.argv.indexOf(`--${name}`);
  return Number(at > 0 ? process.argv[at + 1] : fallback);
};
const messageCount = option("messages", 300);
const runs = Math.max(3, option("runs", 5));
/** The first key presses of every run are left out: the focus and the first render of the draft. */
const warmKeys = 3;

const { messages } = longConversation(messageCount, 0);
const load = () =>
  loadavg()
    .map((value) => value.toFixed(1))
    .join(" ");
const startLoad = load();
const site = await startTestPage(join(here, "../chat/typingPage.tsx"), { title: "Escrever numa conversa longa" });
const browser = await launchChromium();

async function typeOnce(mode) {
  const page = await browser.context.newPage();
  try {
    await page.setViewportSize({ width: 1100, height: 760 });
    await page.goto(site.url);
    await page.waitForFunction(() => window.typingBench !== undefined);
    await page.evaluate(({ chosen, thread }) => window.typingBench.open(chosen, thread), {
      chosen: mode,
      thread: messages,
    });
    await page.click(".vn-composer-input");
    await page.evaluate(typingProbe);
    for (const key of typedText) {
      await page.keyboard.press(key === " " ? "Space" : key);
      await page.waitForFunction(() => {
        const last = window.__typing.records.at(-1);
        return last && last.syncMs !== null && last.frameMs !== null;
      });
    }
    const records = await page.evaluate(() => window.__typing.records);
    if (records.length !== typedText.length) throw new Error(`${mode}: ${records.length} key presses recorded`);
    const typed = await page.$eval(".vn-composer-input", (element) => element.value);
    if (typed !== typedText) throw new Error(`${mode}: typed ${JSON.stringify(typed)}`);
    return records.slice(warmKeys);
  } finally {
    await page.close();
  }
}

const figures = { composer: { syncMs: [], frameMs: [] }, plain: { syncMs: [], frameMs: [] } };
try {
  for (let run = 0; run < runs; run++) {
    // The order turns, so that neither box always runs on a warmer browser.
    for (const mode of run % 2 === 0 ? ["composer", "plain"] : ["plain", "composer"]) {
      for (const record of await typeOnce(mode)) {
        figures[mode].syncMs.push(record.syncMs);
        figures[mode].frameMs.push(record.frameMs);
      }
    }
  }
} finally {
  await browser.close();
  await site.close();
}

console.log(
  `Typing under a thread of ${messages.length} messages at 1100 × 760, the chat's Composer against a plain text ` +
    `area (the floor): over ${typedText.length - warmKeys} key presses × ${runs} runs each, the two in turn ` +
    `(load average ${startLoad} at the start, ${load()} at the end, on ${cpus().length} cores: compare the ratios).`,
);
console.log(`\n${"".padEnd(44)} ${"Composer".padStart(9)} ${"plain".padStart(7)} ${"ratio".padStart(7)}`);
for (const [label, key, statistic] of figureRows) {
  const ours = statistic(figures.composer[key]);
  const floor = statistic(figures.plain[key]);
  console.log(
    `${label.padEnd(44)} ${ours.toFixed(2).padStart(9)} ${floor.toFixed(2).padStart(7)} ${`${(ours / floor).toFixed(2)}×`.padStart(7)}`,
  );
}
