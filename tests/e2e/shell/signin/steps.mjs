// Small page steps shared by the sign-in and token tests.

import { artefactDir } from "../lib/paths.mjs";
import { elementKey, waitFor } from "../lib/webdriver.mjs";
import { clearStoredToken } from "./keyring.mjs";

function displayed(app, element) {
  return app.command("GET", `/element/${element}/displayed`);
}

/** The element's text content with its blanks collapsed (the driver's own text misses nested labels here). */
async function textOf(app, element) {
  const text = await app.execute("return arguments[0].textContent;", [{ [elementKey]: element }]);
  return String(text ?? "")
    .replace(/\s+/g, " ")
    .trim();
}

/**
 * Waits for a shown element matching `selector` whose text is `text`, or matches it when it is a RegExp, and
 * answers its reference.
 */
export function elementWithText(app, selector, text, { timeoutMs = 15_000 } = {}) {
  const fits = (shown) => (text instanceof RegExp ? text.test(shown) : shown === text);
  return waitFor(
    async () => {
      for (const element of await app.findAll(selector)) {
        if (fits(await textOf(app, element)) && (await displayed(app, element))) return element;
      }
      return null;
    },
    { timeoutMs, message: `${selector} with the text ${text instanceof RegExp ? text : `"${text}"`}` },
  );
}

/** Waits for a shown element matching `selector` (hidden matches are passed over) and answers its reference. */
export function shownElement(app, selector, { timeoutMs = 15_000 } = {}) {
  return waitFor(
    async () => {
      for (const element of await app.findAll(selector)) {
        if (await displayed(app, element)) return element;
      }
      return null;
    },
    { timeoutMs, message: `a shown element matching ${selector}` },
  );
}

/** True while the page has an element matching `selector`, shown or not. */
export async function present(app, selector) {
  return (await app.findAll(selector)).length > 0;
}

/**
 * Runs `body`; when it fails, adds what the page's alerts say and saves a screenshot of the program that
 * `currentApp()` answers, then fails.
 */
export async function withScreenshot(currentApp, name, body) {
  try {
    return await body();
  } catch (failure) {
    const app = currentApp();
    if (app) {
      const alerts = await app
        .execute(`return [...document.querySelectorAll('[role="alert"]')].map((e) => e.textContent.trim());`)
        .catch(() => []);
      if (alerts.length > 0) failure.message += `\n(the page says: ${alerts.join(" | ")})`;
      const file = await app.screenshot(name).catch(() => null);
      if (file) failure.message += `\n(screenshot: ${file}; artefacts in ${artefactDir()})`;
    }
    throw failure;
  }
}

/** Ends what a test file started (each part may be missing) and leaves the keyring without the program's entry. */
export async function endRun({ app, standin, sandbox }) {
  await app?.close();
  await standin?.close();
  await clearStoredToken().catch(() => {});
  sandbox?.remove();
}
