// A browser that cannot start, in the real program: the program's PATH leads to an xdg-open that fails at once, as
// Debian's does for root when Chromium refuses to run without --no-sandbox. Starting the sign-in and opening the
// page again each say that the browser did not open.

import assert from "node:assert/strict";
import { chmodSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { createSandbox } from "../lib/sandbox.mjs";
import { standinUrl, startServiceStandin } from "../lib/standin.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";
import { clearStoredToken } from "./keyring.mjs";
import { elementWithText, endRun, withScreenshot } from "./steps.mjs";

const stepTimeout = { timeout: 120_000 };
const hookTimeout = { timeout: 120_000 };

let sandbox;
let standin;
let app;
let openerLog;

/** The URLs the failing xdg-open was given, one call a line. */
function openerCalls() {
  return readFileSync(openerLog, "utf8").split("\n").filter(Boolean);
}

before(async () => {
  sandbox = createSandbox("vv-signin-nobrowser-");
  const bin = join(sandbox.root, "bin");
  mkdirSync(bin);
  openerLog = join(sandbox.root, "opener.log");
  writeFileSync(openerLog, "");
  writeFileSync(join(bin, "xdg-open"), `#!/bin/sh\nprintf '%s\\n' "$1" >> '${openerLog}'\nexit 4\n`);
  chmodSync(join(bin, "xdg-open"), 0o755);
  standin = await startServiceStandin({ lifetime: 600 });
  await clearStoredToken();
  app = await launchApp({ sandbox, env: { PATH: `${bin}:${process.env.PATH}` } });
  await app.waitForElement(".vn-login");
}, hookTimeout);

after(() => endRun({ app, standin, sandbox }), hookTimeout);

describe("a browser that fails to start", () => {
  it("starting the e-mail sign-in says so and keeps the waiting view", stepTimeout, () =>
    withScreenshot(
      () => app,
      "signin-nobrowser-start",
      async () => {
        await app.click(await elementWithText(app, ".vn-login-primary", "Continuar com email"));
        await elementWithText(app, ".vn-login-error", "Não foi possível abrir o browser. Tenta Abrir novamente.");
        await elementWithText(app, ".vn-login-status", "À espera da autorização…");
        const [opened] = openerCalls();
        assert.equal(new URL(opened).origin, standinUrl);
        assert.equal(new URL(opened).pathname, "/mobile-auth");
      },
    ),
  );

  it("opening the page again says so too", stepTimeout, () =>
    withScreenshot(
      () => app,
      "signin-nobrowser-again",
      async () => {
        const [first] = openerCalls();
        await app.click(await elementWithText(app, ".vn-login-primary", "Abrir novamente"));
        await elementWithText(app, ".vn-login-error", "Não foi possível abrir o browser. Recomeça o login.");
        const calls = await waitFor(() => openerCalls().length === 2 && openerCalls(), {
          message: "the second call of xdg-open",
        });
        assert.deepEqual(calls, [first, first], "the same address was opened again");
      },
    ),
  );
});
