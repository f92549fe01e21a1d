// axe-core over the built page in Chromium, as the shell shows it against the stand-in: the sign-in screen, the
// empty chat, a long thread, the composer's menus, the other menus and the dialogs, in the light and the dark
// scheme. Any serious or critical violation fails, listed with its elements. The composer's plus menu and its separate reasoning drop-down
// are not on the chat screen yet, so a test page renders the composer with them.

import assert from "node:assert/strict";
import { rm } from "node:fs/promises";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, beforeEach, describe, it } from "node:test";
import { STANDIN_TOKEN, startStandin } from "../../../standin/server.mjs";
import { textMessage } from "../../../standin/lib/store.mjs";
import { axeViolations, describeViolations } from "../lib/axe.mjs";
import { launchChromium } from "../lib/chromium.mjs";
import { serveStatic } from "../lib/staticServer.mjs";
import { startTestPage } from "../chat/lib/testPage.mjs";
import { buildPageFor } from "../signin/pageBuild.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));

/** Runs in the page before its scripts: the shell's page interface, with the chosen theme stored. */
function fakeShell({ token, theme }) {
  window.localStorage.setItem("vadivari.desktop-theme", theme);
  const answers = {
    token_get: () => token,
    token_set: () => null,
    token_clear: () => null,
    sync_window_chrome: () => null,
    "plugin:app|set_app_theme": () => null,
    "plugin:window|is_fullscreen": () => false,
    "plugin:updater|check": () => null,
    "plugin:opener|open_url": () => null,
    "plugin:deep-link|get_current": () => null,
  };
  window.__VADIVARI_NATIVE__ = Object.freeze({
    invoke(cmd) {
      const answer = answers[cmd];
      return answer ? Promise.resolve(answer()) : Promise.reject(`Command ${cmd} not found`);
    },
    listen: () => () => undefined,
    channel: () => 1,
  });
}

// Replies with the Markdown a thread shows most: headings, emphasis, links, lists, quotes, code, a table, maths.
const replies = [
  "# Plano\n\nUm parágrafo com **negrito**, *itálico*, `código` e [uma ligação](https://exemplo.pt).\n\n" +
    "- primeiro\n- segundo\n  1. dentro\n\n> Uma citação.",
  "```ts\nconst total: number = 3 * 4;\nconsole.log(total);\n```\n\n| Dia | Distância |\n|:---|---:|\n" +
    "| 1 | 6 km |\n| 2 | 11 km |\n\nA fórmula $e^{i\\pi} + 1 = 0$.",
];

/** Adds a conversation of `turns` questions and answers to the stand-in's records. */
function seedLongThread(store, turns = 20) {
  const id = store.id("c");
  const at = store.now();
  let parent = null;
  for (let turn = 0; turn < turns; turn++) {
    for (const role of ["user", "assistant"]) {
      const messageId = store.id("m");
      const text = role === "user" ? `Pergunta número ${turn + 1}` : replies[turn % replies.length];
      const model = role === "assistant" ? "vorn/orvan-2" : null;
      store.messages.set(messageId, textMessage(messageId, id, parent, role, text, model, at));
      parent = messageId;
    }
  }
  store.conversations.set(id, {
    id,
    title: "Conversa longa",
    pinned: false,
    groupId: null,
    archived: false,
    lastMessageAt: at,
    leafId: parent,
  });
}

let standin;
let distDir;
let site;
let composerSite;
let browser;

before(async () => {
  standin = await startStandin();
  distDir = await buildPageFor(standin.url);
  site = await serveStatic(distDir);
  composerSite = await startTestPage(join(here, "pages/composerPage.tsx"), { title: "Compositor" });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await composerSite?.close();
  await site?.close();
  await standin?.close();
  if (distDir) await rm(distDir, { recursive: true, force: true });
});

/**
 * Ends running transitions and finite animations, so that colours are read at rest and not half faded in; endless
 * ones are paused where they are.
 */
function settle(page) {
  return page.evaluate(() => {
    for (const animation of document.getAnimations()) {
      if (animation.effect?.getComputedTiming().iterations === Infinity) animation.pause();
      else animation.finish();
    }
  });
}

/** Fails with every serious or critical violation axe finds in the page as it is now. */
async function assertAccessible(page, what) {
  // Nothing may sit under the pointer: a hovered colour is checked only where a test hovers on purpose.
  await page.mouse.move(0, 0);
  await settle(page);
  const violations = await axeViolations(page);
  assert.equal(violations.length, 0, `${what}:\n${describeViolations(violations)}`);
}

for (const scheme of ["light", "dark"]) {
  describe(`accessibility in the ${scheme} scheme`, () => {
    const pages = [];

    after(async () => {
      for (const page of pages) await page.close();
    });

    async function openApp({ token = STANDIN_TOKEN } = {}) {
      const page = await browser.context.newPage();
      pages.push(page);
      const errors = [];
      page.on("pageerror", (error) => errors.push(error.message));
      // The status colours follow the system's scheme, the rest the app's theme: both agree here.
      await page.emulateMedia({ colorScheme: scheme });
      await page.addInitScript(fakeShell, { token, theme: scheme });
      await page.goto(site.url);
      assert.deepEqual(errors, []);
      return page;
    }

    it("the sign-in screen and its paste field", async () => {
      const page = await openApp({ token: null });
      await page.getByRole("heading", { name: "Bem-vindo de volta" }).waitFor();
      await assertAccessible(page, "sign-in screen");
      await page.getByRole("button", { name: "Continuar com email" }).click();
      await page.getByText("A app não abriu?").click();
      await page.getByLabel("Ligação copiada no browser").waitFor();
      await assertAccessible(page, "sign-in waiting for the browser, paste field open");
    });

    describe("the chat", () => {
      let page;

      before(async () => {
        standin.reset();
        seedLongThread(standin.store);
        page = await openApp();
      });

      // Each case starts from a fresh load, so that one that fails leaves nothing open for the next.
      beforeEach(async () => {
        await page.goto(site.url);
        await page.locator(".vn-shell").waitFor();
        await page.locator(".vn-composer textarea").waitFor();
      });

      it("the empty chat", async () => {
        await assertAccessible(page, "empty chat");
      });

      it("the model picker with its reasoning effort", async () => {
        await page.getByRole("button", { name: /^Modelo/ }).click();
        await page.getByRole("option", { name: /Orvan 2/ }).click();
        await page.getByRole("slider", { name: "Esforço de raciocínio" }).waitFor();
        await assertAccessible(page, "model picker");
        await page.keyboard.press("Escape");
        await page.getByRole("slider", { name: "Esforço de raciocínio" }).waitFor({ state: "detached" });
      });

      it("the slash commands", async () => {
        const input = page.locator(".vn-composer textarea");
        await input.fill("/");
        await page.getByRole("menu", { name: "Comandos rápidos" }).waitFor();
        await assertAccessible(page, "slash commands");
        // Hovered, an entry keeps its contrast.
        await page.getByRole("menuitem").last().hover();
        await assertAccessible(page, "slash commands, last entry hovered");
        await input.fill("");
      });

      it("the shortcuts dialog", async () => {
        await page.locator(".vn-composer textarea").blur();
        await page.keyboard.press("Control+/");
        await page.getByRole("dialog").waitFor();
        await assertAccessible(page, "shortcuts dialog");
        await page.keyboard.press("Escape");
        await page.getByRole("dialog").waitFor({ state: "detached" });
      });

      it("the global search dialog, with results", async () => {
        await page.keyboard.press("Control+k");
        const dialog = page.getByRole("dialog");
        await dialog.waitFor();
        await assertAccessible(page, "global search, empty");
        await page.keyboard.type("longa");
        await dialog.getByText("Conversa longa").first().waitFor();
        await assertAccessible(page, "global search with a result");
        await page.keyboard.press("Escape");
        await dialog.waitFor({ state: "detached" });
      });

      it("the user menu", async () => {
        await page.locator(".vn-sidebar .vn-user").click();
        await page.getByRole("menu", { name: "Conta e preferências" }).waitFor();
        await assertAccessible(page, "user menu");
        await page.keyboard.press("Escape");
      });

      it("the settings dialog", async () => {
        await page.locator(".vn-sidebar .vn-user").click();
        await page.getByRole("menuitem", { name: "Definições" }).click();
        await page.getByRole("dialog", { name: "Definições" }).waitFor();
        await assertAccessible(page, "settings dialog");
      });

      it("the artifacts panel", async () => {
        await page.getByRole("button", { name: /^Artefactos/ }).click();
        await page.getByRole("dialog", { name: "Artefactos" }).getByText("Notas").first().waitFor();
        await assertAccessible(page, "artifacts panel");
      });

      it("the group menu and the group memory dialog", async () => {
        await page.getByRole("button", { name: "Opções do grupo" }).first().click({ force: true });
        await page.getByRole("menu", { name: "Opções do grupo" }).waitFor();
        await assertAccessible(page, "group menu");
        await page.getByRole("menuitem", { name: "Memória partilhada" }).click();
        await page.getByRole("dialog").waitFor();
        await assertAccessible(page, "group memory dialog");
        await page.keyboard.press("Escape");
        await page.getByRole("dialog").waitFor({ state: "detached" });
      });

      it("a long thread", async () => {
        await openLongThread();
        await page.locator(".katex").first().waitFor();
        await assertAccessible(page, "long thread");
        // A message's action row shows on hover; its texts keep their contrast there too.
        await page.locator(".vn-msg-model").last().hover();
        await assertAccessible(page, "long thread, last reply hovered");
      });

      async function openLongThread() {
        await page.locator(".vn-sidebar").getByText("Conversa longa").click();
        await page.getByText("Pergunta número 20").waitFor();
      }

      it("the conversation menu and the share popover", async () => {
        await openLongThread();
        await page.getByRole("button", { name: "Opções da conversa" }).click();
        await page.getByRole("menu", { name: "Opções da conversa" }).waitFor();
        await assertAccessible(page, "conversation menu");
        await page.keyboard.press("Escape");
        await page.getByRole("button", { name: "Partilhar" }).click();
        const share = page.getByRole("dialog", { name: "Partilhar conversa" });
        await share.waitFor();
        await assertAccessible(page, "share popover");
        await share.getByRole("button", { name: "Criar link" }).click();
        await share.getByRole("button", { name: "Revogar" }).waitFor();
        await assertAccessible(page, "share popover with a link");
        await page.keyboard.press("Escape");
      });

      it("a reply's menu and the feedback dialog", async () => {
        await openLongThread();
        await page.getByRole("button", { name: "Mais ações" }).last().click({ force: true });
        await page.getByRole("menu", { name: "Mais ações" }).waitFor();
        await assertAccessible(page, "a reply's menu");
        await page.keyboard.press("Escape");
        await page.getByRole("button", { name: "Má resposta" }).last().click({ force: true });
        await page.getByRole("dialog", { name: "O que correu mal?" }).waitFor();
        await assertAccessible(page, "feedback dialog");
        await page.keyboard.press("Escape");
        await page.getByRole("dialog").waitFor({ state: "detached" });
      });
    });

    describe("the composer's own menus", () => {
      let page;

      before(async () => {
        page = await browser.context.newPage();
        pages.push(page);
        await page.emulateMedia({ colorScheme: scheme });
        await page.addInitScript((theme) => document.documentElement.setAttribute("data-theme", theme), scheme);
        await page.goto(composerSite.url);
        await page.locator(".vn-composer textarea").waitFor();
      });

      it("the plus menu", async () => {
        await page.getByRole("button", { name: "Anexar e conectores" }).click();
        await page.getByRole("menu", { name: "Anexar e conectores" }).waitFor();
        await assertAccessible(page, "plus menu");
        await page.keyboard.press("Escape");
      });

      it("the reasoning picker", async () => {
        await page.getByRole("button", { name: /^Raciocínio/ }).click();
        await page.getByRole("listbox", { name: "Raciocínio" }).waitFor();
        await assertAccessible(page, "reasoning picker");
        await page.keyboard.press("Escape");
      });
    });
  });
}
