// A test page for a style check: the entry bundled once, one Chromium, and one tab per view of the page.

import { launchBrowser } from "../styles/harness.mjs";
import { startTestPage } from "../chat/lib/testPage.mjs";

/**
 * Starts the page and the browser. `view(query, ready)` answers the tab of that query (e.g. "?section=mcp"),
 * opened once and waited for with `ready(page)`, and brings it to the front: input to a background tab is throttled.
 */
export async function startStylePage(entry, { title, viewport = { width: 1100, height: 760 } }) {
  const site = await startTestPage(entry, { title });
  let browser;
  try {
    browser = await launchBrowser();
  } catch (error) {
    await site.close();
    throw error;
  }
  const context = await browser.newContext({ viewport });
  const tabs = new Map();

  async function view(query, ready) {
    if (!tabs.has(query)) {
      const page = await context.newPage();
      await page.goto(`${site.url}/${query}`);
      await ready(page);
      tabs.set(query, page);
    }
    const page = tabs.get(query);
    await page.bringToFront();
    return page;
  }

  async function close() {
    await browser.close();
    await site.close();
  }

  return { url: site.url, browser, context, view, close };
}

/** Waits until the page's entry has set `window[flag]` to true. */
export const flagSet = (flag) => (page) =>
  page.waitForFunction((name) => window[name] === true, flag, { timeout: 20_000 });
