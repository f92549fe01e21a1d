// Finding things on the running program's page by what a user reads. `app` is read at each call, since a story
// may start the program again.

import { waitFor } from "./webdriver.mjs";

export function pageFinders(app) {
  /** The text of every element matching `selector`, in document order. */
  const texts = (selector) =>
    app().execute("return Array.from(document.querySelectorAll(arguments[0]), (node) => node.textContent);", [
      selector,
    ]);

  /** Waits until some element matching `selector` holds `text`. */
  const waitForText = (selector, text, message) =>
    waitFor(async () => (await texts(selector)).some((entry) => entry.includes(text)), { timeoutMs: 20_000, message });

  /** The first button under `scope` whose own text is `label`. */
  const buttonByText = (scope, label) =>
    waitFor(
      async () => {
        for (const button of await app().findAll(`${scope} button`)) {
          if ((await app().text(button)).trim() === label) return button;
        }
        return false;
      },
      { message: `the button "${label}" in ${scope}` },
    );

  return { texts, waitForText, buttonByText };
}
