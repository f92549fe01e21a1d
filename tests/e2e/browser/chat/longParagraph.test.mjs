// An answer of 600 KiB on one line in Chromium: one paragraph whose pieces are blocks of their own, cut only after
// a blank, that once all are in shows exactly the text of the whole line; its end is in the accessibility tree;
// printing shows all of it at once.

import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { launchChromium } from "../lib/chromium.mjs";
import { startTestPage } from "./lib/testPage.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const chars = 600 * 1024;

let site;
let browser;

before(async () => {
  site = await startTestPage(join(here, "pages/longParagraphPage.tsx"), { title: "Resposta longa" });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await site?.close();
});

/** A fresh page with the conversation opened; answers the page and the text the paragraph must show. */
async function openAnswer() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 760 });
  await page.goto(site.url);
  await page.waitForFunction(() => window.longParagraph !== undefined && document.querySelector(".vn-thread"));
  const expected = await page.evaluate((n) => window.longParagraph.open(n), chars);
  await page.waitForFunction(() => document.querySelector("#msg-m2 p.vn-paragraph") !== null);
  return { page, expected };
}

const paragraph = (page) =>
  page.evaluate(() => {
    const element = document.querySelector("#msg-m2 p.vn-paragraph");
    const pieces = [...element.children];
    return {
      paragraphs: document.querySelectorAll("#msg-m2 p.vn-paragraph").length,
      busy: element.getAttribute("aria-busy"),
      text: element.textContent,
      pieces: pieces.length,
      blocks: pieces.every(
        (piece) => piece.classList.contains("vn-paragraph-piece") && getComputedStyle(piece).display === "block",
      ),
      endsAtBlank: pieces.slice(0, -1).every((piece) => /[ \t]$/.test(piece.textContent)),
    };
  });

describe("an answer of 600 KiB on one line", () => {
  test("is one paragraph of block pieces, cut after blanks, with the text of the whole line once all are in", async () => {
    const { page, expected } = await openAnswer();
    try {
      await page.waitForFunction(
        () => document.querySelector("#msg-m2 p.vn-paragraph")?.getAttribute("aria-busy") === null,
      );
      const shown = await paragraph(page);
      assert.equal(shown.paragraphs, 1);
      assert.ok(shown.pieces > 20, `${shown.pieces} pieces`);
      assert.equal(shown.blocks, true);
      assert.equal(shown.endsAtBlank, true);
      assert.equal(shown.text.length, expected.length);
      assert.equal(shown.text, expected);

      const cdp = await browser.context.newCDPSession(page);
      const { nodes } = await cdp.send("Accessibility.getFullAXTree");
      const names = nodes.map((node) => node.name?.value ?? "").join("\n");
      assert.match(names, /palavra\d+ FIM/);
    } finally {
      await page.close();
    }
  });

  test("printing shows all of it at once", async () => {
    const { page, expected } = await openAnswer();
    try {
      const text = await page.evaluate(() => {
        window.dispatchEvent(new Event("beforeprint"));
        return document.querySelector("#msg-m2 p.vn-paragraph").textContent;
      });
      assert.equal(text, expected);
    } finally {
      await page.close();
    }
  });
});
