// The session token commands of the real program against the Secret Service of the test's bus: a token set through
// token_set outlives the program, token_clear removes it, and a legacy plain device-token file is moved into the
// keyring and deleted by the first token_get.

import assert from "node:assert/strict";
import { randomBytes } from "node:crypto";
import { existsSync, mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { createSandbox } from "../lib/sandbox.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { launchApp } from "../lib/webdriver.mjs";
import { clearStoredToken, storedToken } from "./keyring.mjs";
import { endRun, withScreenshot } from "./steps.mjs";

const stepTimeout = { timeout: 120_000 };
const hookTimeout = { timeout: 120_000 };

let sandbox;
let standin;
let app;

/** A token of the kind the service issues, known to the stand-in so that the page stays signed in with it. */
function issuedToken() {
  const token = randomBytes(32).toString("base64url");
  standin.store.tokens.add(token);
  return token;
}

before(async () => {
  sandbox = createSandbox("vv-token-");
  standin = await startServiceStandin({ lifetime: 600 });
  await clearStoredToken();
  app = await launchApp({ sandbox });
}, hookTimeout);

after(() => endRun({ app, standin, sandbox }), hookTimeout);

describe("the session token commands", () => {
  it("keep a token across a restart until token_clear removes it", stepTimeout, () =>
    withScreenshot(
      () => app,
      "token-restart",
      async () => {
        const token = issuedToken();
        assert.deepEqual(await app.invoke("token_set", { token }), { ok: true, value: null });
        assert.equal(await storedToken(), token);
        assert.deepEqual(await app.invoke("token_set", { token: "curto" }), {
          ok: false,
          error: "Sessão inválida.",
          type: "string",
        });
        assert.equal(await storedToken(), token, "a refused token leaves the stored one alone");

        const running = app;
        app = null;
        await running.close();
        app = await launchApp({ sandbox });

        assert.deepEqual(await app.invoke("token_get"), { ok: true, value: token });
        assert.deepEqual(await app.invoke("token_clear"), { ok: true, value: null });
        assert.deepEqual(await app.invoke("token_get"), { ok: true, value: null });
        assert.equal(await storedToken(), null);
      },
    ),
  );

  it("move a legacy device-token file into the keyring on the first token_get and delete it", stepTimeout, () =>
    withScreenshot(
      () => app,
      "token-legacy",
      async () => {
        assert.deepEqual(await app.invoke("token_clear"), { ok: true, value: null });
        const token = issuedToken();
        const legacy = join(sandbox.appDataDir, "device-token");
        mkdirSync(sandbox.appDataDir, { recursive: true });
        writeFileSync(legacy, ` ${token}\n`, { mode: 0o600 });

        assert.deepEqual(await app.invoke("token_get"), { ok: true, value: token });
        assert.equal(existsSync(legacy), false, "the plain file is gone");
        assert.equal(await storedToken(), token);
        // From now on the keyring answers.
        assert.deepEqual(await app.invoke("token_get"), { ok: true, value: token });
      },
    ),
  );
});
