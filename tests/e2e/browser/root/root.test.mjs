// The built page in Chromium, as the shell would show it: a fake page interface injected at document start stands
// in for the shell, the stand-in service answers the account. Boot, loading screen, the signed-in frame with its
// title bar and rail, the theme's colours, and the user's sign-out.

import assert from "node:assert/strict";
import { after, before, beforeEach, describe, it } from "node:test";
import { STANDIN_TOKEN, startStandin } from "../../../standin/server.mjs";
import { launchChromium } from "../lib/chromium.mjs";
import { serveStatic } from "../lib/staticServer.mjs";
import { builtPage } from "../lib/webBuild.mjs";

// The test build bakes this address, on scripts/lib/build.sh's port, into the page; the stand-in must answer on it.
const serviceUrl = process.env.VADIVARI_SERVICE_URL ?? `http://127.0.0.1:${process.env.VADIVARI_STANDIN_PORT ?? 37519}`;

/** Runs in the page before its scripts: the shell's page interface, recording every call. */
function fakeShell({ token, theme }) {
  if (theme === null) window.localStorage.removeItem("vadivari.desktop-theme");
  else window.localStorage.setItem("vadivari.desktop-theme", theme);
  const calls = [];
  Object.defineProperty(window, "__shellCalls", { value: calls });
  const answers = {
    token_get: () => token,
    token_clear: () => null,
    token_set: () => null,
    sync_window_chrome: () => null,
    "plugin:app|set_app_theme": () => null,
    "plugin:window|is_fullscreen": () => false,
    "plugin:window|minimize": () => null,
    "plugin:window|toggle_maximize": () => null,
    "plugin:window|start_dragging": () => null,
    "plugin:window|close": () => null,
    "plugin:updater|check": () => null,
    "plugin:opener|open_url": () => null,
  };
  window.__VADIVARI_NATIVE__ = Object.freeze({
    invoke(cmd, args) {
      calls.push({ cmd, args });
      const answer = answers[cmd];
      return answer ? Promise.resolve(answer(args)) : Promise.reject(`Command ${cmd} not found`);
    },
    listen: () => () => undefined,
    channel: () => 1,
  });
}

let standin;
let site;
let browser;

before(async () => {
  const port = Number(new URL(serviceUrl).port);
  standin = await startStandin({ port });
  site = await serveStatic(await builtPage());
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await site?.close();
  await standin?.close();
});

beforeEach(() => standin.reset());

async function openApp({ token = STANDIN_TOKEN, theme = null } = {}) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.addInitScript(fakeShell, { token, theme });
  await page.goto(site.url);
  return { page, errors, calls: () => page.evaluate(() => window.__shellCalls) };
}

/** Polls until `probe` answers something truthy, for at most five seconds. */
async function eventually(probe) {
  for (let tries = 0; tries < 100; tries += 1) {
    const value = probe();
    if (value) return value;
    await new Promise((done) => setTimeout(done, 50));
  }
  throw new Error("nada chegou a tempo");
}

/** The computed background of the first element matching the selector, as "rgb(r, g, b)". */
function background(page, selector) {
  return page
    .locator(selector)
    .first()
    .evaluate((element) => getComputedStyle(element).backgroundColor);
}

describe("the app in Chromium", () => {
  it("boots through the loading screen into the signed-in frame, with the title bar and the rail", async () => {
    standin.faults.add({ method: "GET", path: "/api/me", delayMs: 800, times: 1 });
    const { page, errors, calls } = await openApp();
    await page.getByRole("status", { name: "A carregar VadiVari" }).waitFor();
    // The chat's frame: its sidebar header stands in the title bar, beside the window buttons.
    await page.locator(".vn-shell").waitFor();
    assert.equal(await page.locator(".vn-window-chrome .vn-window-sidebar-slot .vn-sidebar-toolbar").count(), 1);
    assert.equal(await page.locator(".vn-window-controls button").count(), 3);
    assert.equal(await page.locator("html").getAttribute("data-theme"), null);

    const booted = await calls();
    const names = booted.map((call) => call.cmd);
    assert.deepEqual(
      names.slice(0, 2),
      ["plugin:app|set_app_theme", "sync_window_chrome"],
      "the theme is applied first",
    );
    assert.deepEqual(booted[0].args, { theme: null });
    assert.ok(names.includes("token_get"));
    const me = standin.log.find((entry) => entry.path === "/api/me" && entry.method === "GET");
    assert.equal(me.headers.authorization, `Bearer ${STANDIN_TOKEN}`);
    assert.equal(me.headers["x-vorn-client"], undefined);

    // The coding route shows the rail; the hidden chat leaves nothing behind in the title bar.
    await page.getByRole("button", { name: "Code", exact: true }).click();
    const rail = page.getByRole("complementary", { name: "Navegação da aplicação" });
    await rail.waitFor();
    assert.equal(await page.locator(".vn-window-sidebar-slot .vn-sidebar-toolbar").count(), 1);
    assert.equal(await page.locator('.vn-workspace-switch [aria-current="page"]').getAttribute("aria-label"), "Code");

    await rail.getByRole("button", { name: "Biblioteca" }).click();
    await page.getByRole("heading", { level: 1, name: "Biblioteca" }).waitFor();
    assert.equal(await page.locator(".vn-window-toolbar-slot .vn-page-toolbar").count(), 1);
    assert.equal(await rail.getByRole("button", { name: "Biblioteca" }).getAttribute("aria-current"), "page");

    await page.getByRole("button", { name: "Minimizar janela" }).click();
    await page.locator(".vn-window-chrome").dispatchEvent("mousedown", { button: 0, detail: 2 });
    const later = (await calls()).map((call) => call.cmd);
    assert.ok(later.includes("plugin:window|minimize"));
    assert.ok(later.includes("plugin:window|toggle_maximize"));
    assert.deepEqual(errors, []);
    await page.close();
  });

  it("without a stored token shows the sign-in screen and loads no account", async () => {
    const { page, errors } = await openApp({ token: null });
    await page.locator(".vn-login").waitFor();
    assert.equal(await page.getByRole("img", { name: "VadiVari" }).count(), 1);
    assert.equal(standin.log.filter((entry) => entry.path === "/api/me").length, 0);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it("outside the shell boots to the sign-in screen with the window buttons drawn and inert", async () => {
    const page = await browser.context.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await page.goto(site.url);
    await page.locator(".vn-login").waitFor();
    await page.getByRole("button", { name: "Fechar janela" }).click();
    assert.equal(await page.locator(".vn-toast").count(), 0);
    assert.equal(await page.locator(".vn-botao-atualizar").count(), 0);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it("the theme chosen changes the computed colours of the frame", async () => {
    const colours = {};
    for (const theme of ["dark", "light"]) {
      const { page, calls } = await openApp({ theme });
      await page.getByRole("button", { name: "Code", exact: true }).click();
      await page.locator(".vn-app-rail").waitFor();
      assert.equal(await page.locator("html").getAttribute("data-theme"), theme);
      assert.deepEqual((await calls())[0], { cmd: "plugin:app|set_app_theme", args: { theme } });
      colours[theme] = {
        window: await background(page, ".vn-desktop-window"),
        rail: await background(page, ".vn-app-rail"),
      };
      await page.close();
    }
    assert.deepEqual(colours, {
      dark: { window: "rgb(8, 13, 20)", rail: "rgb(8, 14, 22)" },
      light: { window: "rgb(252, 252, 251)", rail: "rgb(243, 243, 241)" },
    });
  });

  it("the user menu's sign-out tells the service and returns to the sign-in screen", async () => {
    const { page, errors, calls } = await openApp();
    await page.locator(".vn-shell").waitFor();
    await page.getByRole("button", { name: "Abrir menu da conta de Ana Teste" }).click();
    await page.getByRole("menuitem", { name: "Terminar sessão" }).click();
    await page.locator(".vn-login").waitFor();
    assert.ok((await calls()).some((call) => call.cmd === "token_clear"));
    // The device sign-out is not waited for: give it a moment to reach the stand-in.
    const signOut = await eventually(() =>
      standin.log.find((entry) => entry.method === "DELETE" && entry.path === "/api/auth/device/current"),
    );
    assert.equal(signOut.headers.authorization, `Bearer ${STANDIN_TOKEN}`);
    assert.deepEqual(errors, []);
    await page.close();
  });
});
