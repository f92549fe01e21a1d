// The Vorn Code screen as a user reaches and drives it. `app` is read at each call, since a story may start the
// program again.

import assert from "node:assert/strict";
import { elementKey, waitFor } from "../../lib/webdriver.mjs";

const enterKey = "\uE007";
// The screen on show; the workspace keeps the others mounted and hidden.
export const shown = ".vn-code-screen-slot:not([hidden])";

/** Scripts the stand-in's next turns of the coding agent, each a reply's text or its tool calls. */
export async function scriptCodeTurns(standin, turns) {
  const answer = await fetch(`${standin.url}/__standin/code/turns`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify(turns),
  });
  assert.equal(answer.status, 204);
}

export function codeScreen(app) {
  /** Types a task into the shown screen's composer and sends it with Enter. */
  async function sendTask(text) {
    const input = await app().waitForElement(`${shown} .vn-code-input`);
    await app().command("POST", `/element/${input}/value`, { text });
    await app().command("POST", `/element/${input}/value`, { text: enterKey });
  }

  /** Opens "/code" with the chat's own workspace switch. */
  async function openCodePage() {
    const visibleSwitch = () =>
      app().execute(
        `return Array.from(document.querySelectorAll('.vn-workspace-switch button[aria-label="Code"]'))
           .find((button) => button.offsetParent !== null) ?? null;`,
      );
    const found = await waitFor(visibleSwitch, { timeoutMs: 20_000, message: "the workspace switch" });
    await app().click(found[elementKey]);
    await app().waitForElement(`${shown} .vn-code-workspace`, { timeoutMs: 20_000 });
  }

  return { sendTask, openCodePage };
}
