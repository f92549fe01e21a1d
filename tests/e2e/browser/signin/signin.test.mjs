// Sign-in through the system browser, in Chromium against the stand-in: the built page (with the stand-in's URL
// baked in) shows the sign-in screen; choosing a method asks the shell's opener for the service's page; the test
// plays the browser (it fetches that page and takes the redirect to the kelvadore: callback) and hands the link
// back as the shell would, as a deep link or pasted; the page then stores the new token through `token_set`.

import assert from "node:assert/strict";
import { rm } from "node:fs/promises";
import { join } from "node:path";
import { after, afterEach, before, describe, it } from "node:test";
import { startStandin } from "../../../standin/server.mjs";
import { appLinkRefresh } from "../../../standin/routes/auth.mjs";
import { launchChromium } from "../lib/chromium.mjs";
import { webDir } from "../lib/paths.mjs";
import { serveStatic } from "../lib/staticServer.mjs";
import { buildPageFor } from "./pageBuild.mjs";

// Stands in for the shell's injected script: records every call, answers the token store (empty at first), the
// opener and the deep-link query, and lets the test raise shell events.
function fakeShell() {
  const calls = [];
  const listeners = new Map();
  Object.defineProperty(window, "__shellCalls", { value: calls });
  Object.defineProperty(window, "__emitShellEvent", {
    value: (event, payload) => listeners.get(event)?.forEach((handler) => handler({ event, id: 1, payload })),
  });
  const answers = {
    token_get: null,
    token_set: null,
    token_clear: null,
    "plugin:opener|open_url": null,
    "plugin:deep-link|get_current": null,
    sync_window_chrome: null,
    "plugin:app|set_app_theme": null,
  };
  window.__VADIVARI_NATIVE__ = Object.freeze({
    invoke(cmd, args) {
      calls.push({ cmd, args });
      return cmd in answers ? Promise.resolve(answers[cmd]) : Promise.reject(`Command ${cmd} not found`);
    },
    listen(event, handler) {
      const set = listeners.get(event) ?? new Set();
      set.add(handler);
      listeners.set(event, set);
      return () => set.delete(handler);
    },
    channel: () => 1,
  });
}

let standin;
let distDir;
let site;
let browser;
let page;
let consoleLines;

before(async () => {
  standin = await startStandin();
  distDir = await buildPageFor(standin.url);
  site = await serveStatic(distDir);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await site?.close();
  await standin?.close();
  if (distDir) await rm(distDir, { recursive: true, force: true });
});

afterEach(async () => {
  // Neither the callback link nor its one-time code is ever written to the console.
  for (const line of consoleLines) assert.doesNotMatch(line, /kelvadore:|code=/, line);
  await page?.close();
});

async function openSignIn() {
  standin.reset();
  consoleLines = [];
  page = await browser.context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.on("console", (message) => consoleLines.push(message.text()));
  await page.addInitScript(fakeShell);
  await page.goto(site.url);
  await page.getByRole("heading", { name: "Bem-vindo de volta" }).waitFor();
  return errors;
}

const shellCalls = (cmd) => page.evaluate((name) => window.__shellCalls.filter((call) => call.cmd === name), cmd);

async function openedUrl() {
  let calls = [];
  for (let i = 0; i < 100 && calls.length === 0; i++) {
    calls = await shellCalls("plugin:opener|open_url");
    if (calls.length === 0) await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.equal(calls.length, 1, "the opener was asked once");
  return calls[0].args.url;
}

/** The link a page sends the browser on to through its Refresh header, or null. */
function refreshTarget(answer) {
  const refresh = answer.headers.get("refresh");
  return refresh?.startsWith(appLinkRefresh) ? refresh.slice(appLinkRefresh.length) : null;
}

/** The browser's part: follows the service's pages up to the link into the app; answers the callback link. */
async function browseToCallback(url) {
  let answer = await fetch(url, { redirect: "manual" });
  if (answer.status === 200 && refreshTarget(answer) === null) {
    // The e-mail page: post its form, as the user's "Continuar" does.
    const html = await answer.text();
    const fields = new URLSearchParams();
    for (const [, name, value] of html.matchAll(/<input type="[a-z]+" name="([a-z]+)" value="([^"]*)">/g)) {
      fields.append(
        name,
        value.replace(/&#(\d+);/g, (_, c) => String.fromCharCode(Number(c))),
      );
    }
    answer = await fetch(new URL("/mobile-auth", url), {
      method: "POST",
      headers: { "content-type": "application/x-www-form-urlencoded" },
      body: fields.toString(),
      redirect: "manual",
    });
  }
  const location = refreshTarget(answer) ?? answer.headers.get("location");
  assert.ok(location, `the service sends the browser on, got ${answer.status}`);
  assert.match(location, /^kelvadore:\/\/auth\?state=/);
  return location;
}

async function storedToken() {
  let calls = [];
  for (let i = 0; i < 200 && calls.length === 0; i++) {
    calls = await shellCalls("token_set");
    if (calls.length === 0) await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.equal(calls.length, 1, "token_set was called once");
  return calls[0].args.token;
}

describe("signing in through the system browser", () => {
  it("a provider's page, its redirect as a deep link, and the new token stored", async () => {
    const errors = await openSignIn();
    const labels = await page.locator(".vn-login-provider").allTextContents();
    assert.deepEqual(labels, [
      "Continuar com Google",
      "Continuar com Microsoft",
      "Continuar com Apple",
      "Continuar com GitHub",
      "Entrar com passkey",
    ]);

    await page.getByRole("button", { name: "Continuar com GitHub" }).click();
    const url = await openedUrl();
    const opened = new URL(url);
    assert.equal(`${opened.origin}${opened.pathname}`, `${standin.url}/api/app-auth/github`);
    assert.deepEqual([...opened.searchParams.keys()], ["client", "state", "challenge"]);
    await page.getByRole("heading", { name: "Continua no browser" }).waitFor();

    const callback = await browseToCallback(url);
    assert.equal(new URL(callback).searchParams.get("state"), opened.searchParams.get("state"));
    await page.evaluate((link) => window.__emitShellEvent("deep-link://new-url", [link]), callback);

    const token = await storedToken();
    assert.match(token, /^[A-Za-z0-9_-]{43}$/);
    assert.ok(standin.store.tokens.has(token), "the stand-in issued this token");
    const me = standin.log.find((entry) => entry.method === "GET" && entry.path === "/api/me");
    assert.equal(me?.headers.authorization, `Bearer ${token}`);
    await page.locator(".vn-login").waitFor({ state: "detached" });
    assert.deepEqual(errors, []);
  });

  it("the e-mail page's link pasted into the fallback field signs in as well", async () => {
    await openSignIn();
    await page.getByRole("button", { name: "Continuar com email" }).click();
    const url = await openedUrl();
    assert.equal(new URL(url).pathname, "/mobile-auth");
    const callback = await browseToCallback(url);
    await page.getByText("A app não abriu?").click();
    const field = page.getByLabel("Ligação copiada no browser");
    await field.fill(callback);
    await field.press("Enter");
    assert.match(await storedToken(), /^[A-Za-z0-9_-]{43}$/);
  });

  it("a link of another request is refused and stores nothing", async () => {
    await openSignIn();
    await page.getByRole("button", { name: "Continuar com Google" }).click();
    const url = await openedUrl();
    // Another request's callback: a valid code of the stand-in, but bound to another state.
    const foreign = new URL(url);
    foreign.searchParams.set("state", "o".repeat(43));
    const callback = await browseToCallback(foreign.href);
    await page.evaluate((link) => window.__emitShellEvent("deep-link://new-url", [link]), callback);
    await page
      .getByRole("alert")
      .filter({ hasText: "Esta ligação não corresponde ao pedido atual ou expirou. Inicia novamente o login na app." })
      .waitFor();
    assert.deepEqual(await shellCalls("token_set"), []);
    assert.equal(standin.log.filter((entry) => entry.path === "/api/auth/mobile-exchange").length, 0);
  });

  it("lays the screen out with its own stylesheet", async () => {
    await openSignIn();
    // The stylesheet entry may not import the sign-in styles yet; adding them again changes nothing when it does.
    await page.addStyleTag({ path: join(webDir, "styles/signin.css") });
    const looks = await page.evaluate(() => {
      const style = (selector) => getComputedStyle(document.querySelector(selector));
      return {
        providerColumns: style(".vn-login-provider").gridTemplateColumns.split(" ").length,
        providerFirst: style(".vn-login-provider").gridTemplateColumns.split(" ")[0],
        cardWidth: style(".vn-login-card").width,
        titleSize: style(".vn-login-title").fontSize,
        dividerLines: [
          style(".vn-login-divider").display,
          getComputedStyle(document.querySelector(".vn-login-divider"), "::before").height,
        ],
      };
    });
    assert.deepEqual(looks, {
      providerColumns: 3,
      providerFirst: "20px",
      cardWidth: "400px",
      titleSize: "30px",
      dividerLines: ["flex", "1px"],
    });
  });
});

describe("the screen scrolls only as far as its card reaches", () => {
  /** The screen's scroll range and where the card ends in it, in CSS pixels. */
  const scrolling = () =>
    page.evaluate(() => {
      const screen = document.querySelector(".vn-login");
      const card = screen.querySelector(".vn-login-card");
      const cardEnd = card.getBoundingClientRect().bottom - screen.getBoundingClientRect().top + screen.scrollTop;
      return { scrollHeight: screen.scrollHeight, clientHeight: screen.clientHeight, cardEnd };
    });

  /** No scrolling while the card fits; otherwise down to the card's end and no further. */
  function assertScrollsToTheCard({ scrollHeight, clientHeight, cardEnd }, step) {
    assert.ok(scrollHeight >= Math.floor(cardEnd), `${step}: the card's end is in reach (${scrollHeight}, ${cardEnd})`);
    assert.ok(
      scrollHeight <= Math.max(clientHeight, Math.ceil(cardEnd)),
      `${step}: the screen scrolls ${scrollHeight - clientHeight}px for a card ending at ${cardEnd} of ${clientHeight}`,
    );
  }

  // The window's default size, where the waiting view with the pasted-link field open fits, and its minimum.
  for (const { width, height, fallbackFits } of [
    { width: 1100, height: 760, fallbackFits: true },
    { width: 720, height: 480, fallbackFits: false },
  ]) {
    it(`at ${width} × ${height}, with "A app não abriu?" open and after cancelling`, async () => {
      await openSignIn();
      await page.setViewportSize({ width, height });
      await page.getByRole("button", { name: "Continuar com Google" }).waitFor();
      await page.getByRole("button", { name: "Continuar com email" }).click();
      await page.getByText("A app não abriu?").click();
      await page.getByLabel("Ligação copiada no browser").waitFor();
      const open = await scrolling();
      assertScrollsToTheCard(open, "fallback open");
      if (fallbackFits) assert.ok(open.scrollHeight <= open.clientHeight, "the open fallback fits without scrolling");

      await page.getByRole("button", { name: "Cancelar e escolher outro método" }).click();
      await page.getByRole("heading", { name: "Bem-vindo de volta" }).waitFor();
      assertScrollsToTheCard(await scrolling(), "after cancelling");
    });
  }
});
