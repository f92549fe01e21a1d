// The real test build of the program driven through WebDriver: WebKitWebDriver starts it with --automation and
// the program hands it the main window's web view. Plain HTTP from Node, no client library.

import { spawn, execFile } from "node:child_process";
import { existsSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { join } from "node:path";
import { promisify } from "node:util";
import { artefactDir, programBinary } from "./paths.mjs";

export const elementKey = "element-6066-11e4-a52e-4f735466cecf";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
/** A page's picture comes within a few seconds; one that takes longer is not coming. */
const screenshotTimeoutMs = 8_000;

/** A WebDriver error answer; `error` is the protocol's code ("no such element", "script timeout", ...). */
export class WebDriverError extends Error {
  constructor(method, path, status, value) {
    super(`${method} ${path}: ${status} ${value?.error ?? ""} ${value?.message ?? JSON.stringify(value)}`);
    this.status = status;
    this.error = value?.error;
  }
}

/**
 * Polls `condition` (sync or async) until it answers something truthy and answers that; a throw counts as not
 * yet. After `timeoutMs` it fails with `message` and the last error seen.
 */
export async function waitFor(condition, { timeoutMs = 10_000, intervalMs = 100, message = "condition" } = {}) {
  const deadline = Date.now() + timeoutMs;
  let lastError;
  for (;;) {
    try {
      const value = await condition();
      if (value) return value;
    } catch (err) {
      lastError = err;
    }
    if (Date.now() >= deadline) {
      const cause = lastError ? ` (last error: ${lastError.message})` : "";
      throw new Error(`gave up waiting for ${message} after ${timeoutMs} ms${cause}`);
    }
    await sleep(intervalMs);
  }
}

export function freePort() {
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

async function request(base, method, path, body, timeoutMs) {
  const response = await fetch(base + path, {
    method,
    headers: { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeoutMs),
  });
  const data = await response.json();
  if (!response.ok) {
    throw new WebDriverError(method, path, response.status, data.value);
  }
  return data.value;
}

// The driver and the program it starts share the driver's process group, which ends with it.
function endGroup(child, signal) {
  try {
    process.kill(-child.pid, signal);
  } catch {
    // Already gone.
  }
}

async function stopDriver(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise((resolve) => child.once("exit", resolve));
  endGroup(child, "SIGTERM");
  const ended = await Promise.race([exited.then(() => true), sleep(5000).then(() => false)]);
  if (!ended) {
    endGroup(child, "SIGKILL");
    await Promise.race([exited, sleep(2000)]);
  }
}

/**
 * Starts WebKitWebDriver on a free port and opens a session that launches the program with --automation (and
 * `args`) inside `sandbox`'s environment plus `env`. With `waitForPage` (the default) it answers once the main
 * window shows the app origin with the native bridge defined. Always `close()` the answer.
 */
export async function launchApp({ sandbox, args = [], env = {}, binary = programBinary, waitForPage = true } = {}) {
  if (!existsSync(binary)) {
    throw new Error(`no test build of the program at ${binary} (set VADIVARI_BUILD_DIR)`);
  }
  const port = await freePort();
  const base = `http://127.0.0.1:${port}`;
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
    env: { ...(sandbox?.env ?? process.env), ...env },
    stdio: ["ignore", "inherit", "inherit"],
    detached: true,
  });
  const app = new App(base, driver);
  try {
    await waitFor(() => request(base, "GET", "/status", undefined, 2000), {
      timeoutMs: 10_000,
      message: "WebKitWebDriver to start",
    });
    const created = await request(
      base,
      "POST",
      "/session",
      { capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args: ["--automation", ...args] } } } },
      60_000,
    );
    app.sessionId = created.sessionId;
    if (waitForPage) {
      await app.waitForBridge();
    }
    return app;
  } catch (err) {
    await app.close();
    throw err;
  }
}

class App {
  constructor(base, driver) {
    this.base = base;
    this.driver = driver;
    this.sessionId = null;
    this.scriptTimeoutMs = 30_000;
    this.driverScreenshots = true;
  }

  /** A WebDriver command of this session: `path` is below /session/<id>. */
  command(method, path, body, timeoutMs = 60_000) {
    return request(this.base, method, `/session/${this.sessionId}${path}`, body, timeoutMs);
  }

  /** Runs `script` as a function body in the page (execute/sync; a returned promise is awaited). */
  execute(script, args = []) {
    return this.command("POST", "/execute/sync", { script, args }, this.scriptTimeoutMs + 15_000);
  }

  /** Runs `script` in the page with a callback as its last argument (execute/async); answers what it is called with. */
  executeAsync(script, args = []) {
    return this.command("POST", "/execute/async", { script, args }, this.scriptTimeoutMs + 15_000);
  }

  /** Bounds execute/async and promises of execute/sync; 30 s unless set. */
  async setScriptTimeout(ms) {
    await this.command("POST", "/timeouts", { script: ms });
    this.scriptTimeoutMs = ms;
  }

  /**
   * Calls a native command through the page's bridge: {ok: true, value} or {ok: false, error, type}, `type`
   * being the JavaScript type of the rejection (the bridge rejects with plain strings).
   */
  invoke(name, args = {}) {
    return this.executeAsync(
      `const [name, args, done] = arguments;
       window.__VADIVARI_NATIVE__.invoke(name, args).then(
         (value) => done({ ok: true, value: value === undefined ? null : value }),
         (error) => done({ ok: false, error: typeof error === "string" ? error : String(error), type: typeof error }),
       );`,
      [name, args],
    );
  }

  /** Answers once the page is on the app origin and the bridge is defined. */
  waitForBridge({ timeoutMs = 20_000 } = {}) {
    return waitFor(
      () =>
        this.execute(
          `return location.origin === "vadivari://localhost" &&
             typeof window.__VADIVARI_NATIVE__?.invoke === "function" && document.readyState !== "loading";`,
        ),
      { timeoutMs, message: "the embedded page with the native bridge" },
    );
  }

  url() {
    return this.command("GET", "/url");
  }

  /** The element reference of the first match of a CSS selector; throws "no such element" when none. */
  async find(selector) {
    const found = await this.command("POST", "/element", { using: "css selector", value: selector });
    return found[elementKey];
  }

  async findAll(selector) {
    const found = await this.command("POST", "/elements", { using: "css selector", value: selector });
    return found.map((element) => element[elementKey]);
  }

  /** Waits for a match of `selector` and answers its reference. */
  waitForElement(selector, { timeoutMs = 10_000 } = {}) {
    return waitFor(() => this.find(selector), { timeoutMs, message: `an element matching ${selector}` });
  }

  /** Clicks an element reference (from `find`). */
  async click(element) {
    await this.command("POST", `/element/${element}/click`, {});
  }

  /**
   * Clicks the first match of `selector` from a script, for a click that iconifies the window: the driver's own
   * click can wait for a frame of a page that keeps changing, and an iconified window draws none.
   */
  async clickHidingTheWindow(selector) {
    const clicked = await this.execute(
      `const target = document.querySelector(arguments[0]);
       target?.click();
       return target !== null;`,
      [selector],
    );
    if (!clicked) throw new Error(`nothing matches ${selector}`);
  }

  /** One key down and up through the driver's key actions, as a keyboard sends it (WebDriver key values). */
  pressKey(key) {
    return this.command("POST", "/actions", {
      actions: [
        {
          type: "key",
          id: "teclado",
          actions: [
            { type: "keyDown", value: key },
            { type: "keyUp", value: key },
          ],
        },
      ],
    });
  }

  text(element) {
    return this.command("GET", `/element/${element}/text`);
  }

  setWindowRect(rect) {
    return this.command("POST", "/window/rect", rect);
  }

  /**
   * Saves a PNG of the main window's page as <artefact folder>/<name>.png and answers its path. When the driver
   * cannot take it, the whole X screen is taken instead, and so for the rest of the session: a driver's screenshot
   * can wait for a frame of an idle page that never comes, and those asked after it wait behind it.
   */
  async screenshot(name) {
    const file = join(artefactDir(), `${name.replace(/[^A-Za-z0-9._-]+/g, "-")}.png`);
    if (this.driverScreenshots) {
      try {
        const png = await this.command("GET", "/screenshot", undefined, screenshotTimeoutMs);
        writeFileSync(file, Buffer.from(png, "base64"));
        return file;
      } catch {
        this.driverScreenshots = false;
      }
    }
    await promisify(execFile)("import", ["-window", "root", file], { timeout: 15_000 });
    return file;
  }

  /** Ends the session (the driver closes the program), then the driver and whatever is left of its group. */
  async close() {
    if (this.sessionId) {
      const id = this.sessionId;
      this.sessionId = null;
      await request(this.base, "DELETE", `/session/${id}`, undefined, 15_000).catch(() => {});
    }
    await stopDriver(this.driver);
  }
}
