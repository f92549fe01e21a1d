// The real test build of the program driven through WebDriver: WebKitWebDriver starts it with --automation and
// the program hands it the main window's web view. The page is the embedded web interface.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, mkdirSync, chmodSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const repository = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "..");
const buildDir = process.env.VADIVARI_BUILD_DIR ?? join(repository, "build");
const binary = join(buildDir, "src", "vadivari");
const elementKey = "element-6066-11e4-a52e-4f735466cecf";

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// A private home, so the program's single instance and storage are this test's own.
function sandbox() {
  const root = mkdtempSync(join(tmpdir(), "vv-webdriver-"));
  for (const dir of ["home/Downloads", "data", "config", "cache", "runtime"]) {
    mkdirSync(join(root, dir), { recursive: true });
  }
  chmodSync(join(root, "runtime"), 0o700);
  const env = {
    ...process.env,
    HOME: join(root, "home"),
    XDG_DATA_HOME: join(root, "data"),
    XDG_CONFIG_HOME: join(root, "config"),
    XDG_CACHE_HOME: join(root, "cache"),
    XDG_RUNTIME_DIR: join(root, "runtime"),
  };
  return { root, env };
}

let driver;
let base;
let home;
let session;

async function webdriver(method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const data = await response.json();
  if (!response.ok) {
    throw new Error(`${method} ${path}: ${response.status} ${JSON.stringify(data.value)}`);
  }
  return data.value;
}

async function waitForDriver() {
  for (let i = 0; i < 100; i++) {
    try {
      await webdriver("GET", "/status");
      return;
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  throw new Error("WebKitWebDriver did not start");
}

before(async () => {
  assert.ok(existsSync(binary), `no test build of the program at ${binary} (set VADIVARI_BUILD_DIR)`);
  home = sandbox();
  const port = await freePort();
  base = `http://127.0.0.1:${port}`;
  driver = spawn("WebKitWebDriver", [`--port=${port}`], { env: home.env, stdio: ["ignore", "inherit", "inherit"] });
  await waitForDriver();
  const created = await webdriver("POST", "/session", {
    capabilities: {
      alwaysMatch: { "webkitgtk:browserOptions": { binary, args: ["--automation"] } },
    },
  });
  session = created.sessionId;
});

after(async () => {
  if (session) {
    await webdriver("DELETE", `/session/${session}`).catch(() => {});
  }
  if (driver && driver.exitCode === null) {
    const exited = new Promise((resolve) => driver.once("exit", resolve));
    driver.kill();
    await Promise.race([exited, new Promise((resolve) => setTimeout(resolve, 5000))]);
  }
  if (home) {
    rmSync(home.root, { recursive: true, force: true });
  }
});

test("the main window shows the embedded page on the app origin", async () => {
  const url = await webdriver("GET", `/session/${session}/url`);
  assert.match(url, /^vadivari:\/\/localhost\//);
  const root = await webdriver("POST", `/session/${session}/element`, { using: "css selector", value: "#root" });
  assert.ok(root[elementKey], "the page's root element is there");
});

test("a script calls the native bridge and gets the command's answer", async () => {
  const answers = await webdriver("POST", `/session/${session}/execute/sync`, {
    script: `
      const native = window.__VADIVARI_NATIVE__;
      const settle = (p) => p.then((ok) => ({ ok }), (err) => ({ err, type: typeof err }));
      return Promise.all([
        settle(native.invoke("sync_window_chrome", {})),
        settle(native.invoke("nao_existe", {})),
      ]);`,
    args: [],
  });
  assert.deepEqual(answers, [{ ok: null }, { err: "Command nao_existe not found", type: "string" }]);
});

test("native events reach the page under its content security policy", async () => {
  await webdriver("POST", `/session/${session}/execute/sync`, {
    script: `
      window.__resizes = [];
      window.__VADIVARI_NATIVE__.listen("window://resized", (e) => window.__resizes.push(e.payload));`,
    args: [],
  });
  // Give the listen call time to reach the shell before the window changes.
  await new Promise((resolve) => setTimeout(resolve, 300));
  await webdriver("POST", `/session/${session}/window/rect`, { width: 900, height: 640 });
  let resizes = [];
  for (let i = 0; i < 50 && resizes.length === 0; i++) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    resizes = await webdriver("POST", `/session/${session}/execute/sync`, { script: "return window.__resizes", args: [] });
  }
  assert.ok(resizes.length > 0, "the resized event arrived");
  const last = resizes[resizes.length - 1];
  assert.equal(typeof last.width, "number");
  assert.equal(typeof last.height, "number");
});
