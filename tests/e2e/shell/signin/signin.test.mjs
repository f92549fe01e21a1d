// Sign-in in the real program: the sign-in screen sends the system browser (a stand-in reached through xdg-open) to
// the service, the service's redirect to kelvadore: starts the program a second time with the callback link, the
// running program takes the link over, exchanges the code and keeps the token in the keyring; a restart comes up
// signed in, and signing out through the user menu clears the token again.
//
// The steps build on each other: each one starts from the state the previous one left.

import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { programBinary } from "../lib/paths.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { standinUrl, startServiceStandin } from "../lib/standin.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";
import { clearStoredToken, storedToken } from "./keyring.mjs";
import { elementWithText, endRun, present, shownElement, withScreenshot } from "./steps.mjs";
import { genericDesktop, installSystemBrowser } from "./systemBrowser.mjs";

const stepTimeout = { timeout: 120_000 };
const hookTimeout = { timeout: 120_000 };
const pkceValue = /^[A-Za-z0-9_-]{43}$/;

let sandbox;
let standin;
let browser;
let app;

function requests(method, path) {
  return standin.log.filter((entry) => entry.method === method && entry.path.split("?")[0] === path);
}

/** The shown trigger of the signed-in user's menu (the hidden coding workspace has one too). */
function userMenu(options) {
  return shownElement(app, `.vn-user[aria-label="Abrir menu da conta de ${standin.store.user.name}"]`, options);
}

async function startProgram() {
  app = await launchApp({ sandbox, env: genericDesktop });
}

async function restartProgram() {
  const running = app;
  app = null;
  await running.close();
  await startProgram();
}

before(async () => {
  sandbox = createSandbox("vv-signin-");
  standin = await startServiceStandin({ lifetime: 600 });
  browser = await installSystemBrowser({
    program: programBinary,
    dataHome: sandbox.dataHome,
    configHome: sandbox.configHome,
    workDir: join(sandbox.root, "browser"),
  });
  await clearStoredToken();
}, hookTimeout);

after(() => endRun({ app, standin, sandbox }), hookTimeout);

describe("sign-in through the system browser", () => {
  let token;

  it("starts on the sign-in screen with the service's providers", stepTimeout, () =>
    withScreenshot(
      () => app,
      "signin-start",
      async () => {
        await startProgram();
        await app.waitForElement(".vn-login");
        await elementWithText(app, ".vn-login-provider", "Continuar com Google");
        assert.equal(await storedToken(), null);
      },
    ),
  );

  it("choosing a provider opens the browser, whose callback signs the running program in", stepTimeout, () =>
    withScreenshot(
      () => app,
      "signin-callback",
      async () => {
        await app.click(await elementWithText(app, ".vn-login-provider", "Continuar com Google"));

        const [opened, handed] = await waitFor(
          async () => {
            const steps = await browser.read();
            return steps.some((step) => "handOff" in step || "stopped" in step || "failed" in step) && steps;
          },
          { timeoutMs: 30_000, message: "the system browser to open the sign-in page and hand back the callback" },
        );
        const page = new URL(opened.opened);
        assert.equal(page.origin, standinUrl);
        assert.equal(page.pathname, "/api/app-auth/google");
        assert.deepEqual([...page.searchParams.keys()], ["client", "state", "challenge"]);
        assert.equal(page.searchParams.get("client"), "desktop");
        assert.match(page.searchParams.get("state"), pkceValue);
        assert.match(page.searchParams.get("challenge"), pkceValue);

        // The service sent the browser back to the program with the request's own state, and the second start
        // handed the link to the running program and ended with 0.
        assert.deepEqual(handed.callback, {
          scheme: "kelvadore:",
          host: "auth",
          keys: ["state", "code"],
          state: page.searchParams.get("state"),
        });
        assert.equal(handed.handOff, 0);

        await userMenu({ timeoutMs: 30_000 }).catch((failure) => {
          const exchanges = requests("POST", "/api/auth/mobile-exchange").map((entry) => entry.status);
          failure.message += ` (code exchanges at the service: ${exchanges.length ? exchanges.join(", ") : "none"})`;
          throw failure;
        });
        assert.equal(await present(app, ".vn-login"), false);

        token = await waitFor(storedToken, { message: "the token in the keyring" });
        assert.match(token, pkceValue);
        assert.ok(standin.store.tokens.has(token), "the keyring holds the token the service issued");
        assert.equal(requests("POST", "/api/auth/mobile-exchange").length, 1);
        assert.ok(
          requests("GET", "/api/me").some((entry) => entry.headers.authorization === `Bearer ${token}`),
          "the account was loaded with the new token",
        );
      },
    ),
  );

  it("a restart comes up signed in without the browser", stepTimeout, () =>
    withScreenshot(
      () => app,
      "signin-restart",
      async () => {
        assert.ok(token, "signed in by the step before");
        const browserSteps = (await browser.read()).length;
        const accountLoads = requests("GET", "/api/me").length;
        await restartProgram();

        await userMenu({ timeoutMs: 30_000 });
        assert.equal(await present(app, ".vn-login"), false);
        assert.equal((await browser.read()).length, browserSteps, "the browser was not opened again");
        assert.equal(requests("POST", "/api/auth/mobile-exchange").length, 1);
        const loads = requests("GET", "/api/me").slice(accountLoads);
        assert.ok(loads.length > 0 && loads.every((entry) => entry.headers.authorization === `Bearer ${token}`));
        assert.equal(await storedToken(), token);
      },
    ),
  );

  it("signing out through the user menu clears the token and shows the sign-in screen", stepTimeout, () =>
    withScreenshot(
      () => app,
      "signin-signout",
      async () => {
        assert.ok(token, "signed in by the steps before");
        await app.click(await userMenu());
        await app.click(await elementWithText(app, ".vn-usermenu-item", "Terminar sessão"));

        await app.waitForElement(".vn-login", { timeoutMs: 15_000 });
        await waitFor(async () => (await storedToken()) === null, { message: "the keyring entry to be removed" });
        const signOuts = await waitFor(
          () => {
            const found = requests("DELETE", "/api/auth/device/current");
            return found.length > 0 && found;
          },
          { message: "the device sign-out at the service" },
        );
        assert.equal(signOuts.length, 1);
        assert.equal(signOuts[0].headers.authorization, `Bearer ${token}`);
        assert.equal(standin.store.tokens.has(token), false, "the service ended the device's session");
      },
    ),
  );
});
