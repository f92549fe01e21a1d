// Where a user stands once the browser's sign-in has come back: the stand-in's token in the shell's own store and
// the page loaded again, showing the chat.

import assert from "node:assert/strict";
import { STANDIN_TOKEN } from "../../../standin/server.mjs";

/** Reloads the page the program shows and waits until it has its native bridge again. */
export async function reloadPage(app) {
  await app.command("POST", "/refresh", {});
  await app.waitForBridge();
}

/** Stores the stand-in's token, reloads, and waits for the chat's composer. */
export async function signIn(app) {
  assert.deepEqual(await app.invoke("token_set", { token: STANDIN_TOKEN }), { ok: true, value: null });
  await reloadPage(app);
  await app.waitForElement(".vn-composer-input", { timeoutMs: 20_000 });
}
