// The real test build of the program driven through WebDriver: WebKitWebDriver starts it with --automation and
// the program hands it the main window's web view. The page is the embedded web interface.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createSandbox } from "./lib/sandbox.mjs";
import { launchApp, waitFor } from "./lib/webdriver.mjs";

let home;
let app;

before(async () => {
  home = createSandbox("vv-webdriver-");
  app = await launchApp({ sandbox: home, waitForPage: false });
});

after(async () => {
  await app?.close();
  home?.remove();
});

test("the main window shows the embedded page on the app origin", async () => {
  const url = await app.url();
  assert.match(url, /^vadivari:\/\/localhost\//);
  const root = await app.find("#root");
  assert.ok(root, "the page's root element is there");
  const shot = await app.screenshot("webdriver-smoke-main-window");
  assert.deepEqual([...readFileSync(shot).subarray(0, 4)], [0x89, 0x50, 0x4e, 0x47], "a PNG was kept");
});

test("a script calls the native bridge and gets the command's answer", async () => {
  const answers = await app.execute(`
      const native = window.__VADIVARI_NATIVE__;
      const settle = (p) => p.then((ok) => ({ ok }), (err) => ({ err, type: typeof err }));
      return Promise.all([
        settle(native.invoke("sync_window_chrome", {})),
        settle(native.invoke("nao_existe", {})),
      ]);`);
  assert.deepEqual(answers, [{ ok: null }, { err: "Command nao_existe not found", type: "string" }]);
});

test("native events reach the page under its content security policy", async () => {
  await app.execute(`
      window.__resizes = [];
      window.__VADIVARI_NATIVE__.listen("window://resized", (e) => window.__resizes.push(e.payload));`);
  // Give the listen call time to reach the shell before the window changes.
  await new Promise((resolve) => setTimeout(resolve, 300));
  await app.setWindowRect({ width: 900, height: 640 });
  const resizes = await waitFor(
    async () => {
      const seen = await app.execute("return window.__resizes");
      return seen.length > 0 && seen;
    },
    { timeoutMs: 5000, message: "the resized event" },
  ).catch(() => []);
  assert.ok(resizes.length > 0, "the resized event arrived");
  const last = resizes[resizes.length - 1];
  assert.equal(typeof last.width, "number");
  assert.equal(typeof last.height, "number");
});
