// A long thread in Chromium: the replies far from the view are not typeset, and their text is in the accessibility
// tree; replies typeset as scrolling brings them near and stay typeset; the first frame of the opened thread
// already shows its end typeset; a thread in blocks keeps every text in the accessibility tree; printing typesets
// everything.

import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { launchChromium } from "../lib/chromium.mjs";
import { startTestPage } from "./lib/testPage.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const count = 80;
const first = "#msg-m1";
const last = `#msg-m${count - 1}`;

let site;
let browser;

before(async () => {
  site = await startTestPage(join(here, "pages/longThreadPage.tsx"), { title: "Conversa longa" });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await site?.close();
});

/** A fresh page with the thread opened; answers what its first painted frame showed at the end. */
async function openThread() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 760 });
  await page.goto(site.url);
  await page.waitForFunction(() => window.longThread !== undefined && document.querySelector(".vn-thread"));
  // Warm the lazily loaded libraries, then open the thread and look at the first frame painted with it.
  await page.evaluate(async (n) => {
    window.longThread.open(2, "w");
    for (let i = 0; i < 600 && !document.querySelector(".katex"); i++) await new Promise(requestAnimationFrame);
    window.longThread.open(n, "m");
  }, count);
  const firstFrame = await page.evaluate(
    (selector) =>
      new Promise((resolve) =>
        requestAnimationFrame(() => {
          const element = document.querySelector(selector);
          resolve({
            typeset: element?.querySelector(".katex") !== null,
            highlighted: element?.querySelector("code[data-linguagem] span") !== null,
          });
        }),
      ),
    last,
  );
  return { page, firstFrame };
}

const state = (page, selector) =>
  page.evaluate((s) => {
    const element = document.querySelector(s);
    return {
      typeset: element.querySelector(".katex") !== null,
      raw: element.querySelector(".vn-math-cru") !== null,
    };
  }, selector);

describe("a long thread", () => {
  test("opens at its end typeset in the first frame; far replies are raw, and their text is in the accessibility tree", async () => {
    const { page, firstFrame } = await openThread();
    try {
      assert.deepEqual(firstFrame, { typeset: true, highlighted: true });
      const far = await state(page, first);
      assert.deepEqual(far, { typeset: false, raw: true });

      const cdp = await browser.context.newCDPSession(page);
      const { nodes } = await cdp.send("Accessibility.getFullAXTree");
      const names = nodes.map((node) => node.name?.value ?? "").join("\n");
      assert.match(names, /Resposta número 1, com a fórmula/);
    } finally {
      await page.close();
    }
  });

  test("a reply typesets as scrolling brings it near, and stays typeset when it leaves again", async () => {
    const { page } = await openThread();
    try {
      await page.evaluate(async () => {
        const thread = document.querySelector(".vn-thread");
        while (thread.scrollTop > 0) {
          thread.scrollTop = Math.max(0, thread.scrollTop - 700);
          await new Promise(requestAnimationFrame);
        }
      });
      await page.waitForFunction((s) => document.querySelector(s)?.querySelector(".katex") !== null, first);
      await page.evaluate(async () => {
        const thread = document.querySelector(".vn-thread");
        thread.scrollTop = thread.scrollHeight;
        for (let i = 0; i < 3; i++) await new Promise(requestAnimationFrame);
      });
      assert.deepEqual(await state(page, first), { typeset: true, raw: false });
    } finally {
      await page.close();
    }
  });

  test("a thread opened with more than 150 messages: in blocks, every text in the accessibility tree, the first reply typeset once scrolled to", async () => {
    const page = await browser.context.newPage();
    try {
      await page.setViewportSize({ width: 1100, height: 760 });
      await page.goto(site.url);
      await page.waitForFunction(() => window.longThread !== undefined && document.querySelector(".vn-thread"));
      await page.evaluate(() => window.longThread.open(320, "b"));
      await page.waitForFunction(
        () =>
          document.querySelectorAll(".vn-thread-block .vn-msg").length === 320 &&
          !document.querySelector('[role="log"][aria-busy]'),
        undefined,
        { timeout: 60_000 },
      );
      assert.equal(await page.evaluate(() => document.querySelectorAll(".vn-thread-block").length), 13);
      const cdp = await browser.context.newCDPSession(page);
      const { nodes } = await cdp.send("Accessibility.getFullAXTree");
      const names = nodes.map((node) => node.name?.value ?? "").join("\n");
      assert.match(names, /Resposta número 1, com a fórmula/);
      assert.match(names, /Pergunta número 150/);
      await page.evaluate(() => document.getElementById("msg-b1").scrollIntoView({ block: "center" }));
      await page.waitForFunction(() => document.querySelector("#msg-b1 .katex") !== null, undefined, {
        timeout: 30_000,
      });
    } finally {
      await page.close();
    }
  });

  test("printing typesets every reply", async () => {
    const { page } = await openThread();
    try {
      const raw = await page.evaluate(() => {
        window.dispatchEvent(new Event("beforeprint"));
        return document.querySelectorAll(".vn-math-cru").length;
      });
      assert.equal(raw, 0);
    } finally {
      await page.close();
    }
  });
});
