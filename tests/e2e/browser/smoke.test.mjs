// The web foundation's API client, run in a page served like the app's, reaches the stand-in service through CORS.
// The page's own boot is covered by root/.

import assert from "node:assert/strict";
import { rm } from "node:fs/promises";
import { dirname, join } from "node:path";
import { after, before, describe, it } from "node:test";
import { STANDIN_TOKEN, startStandin } from "../../standin/server.mjs";
import { launchChromium } from "./lib/chromium.mjs";
import { webDir } from "./lib/paths.mjs";
import { serveStatic } from "./lib/staticServer.mjs";
import { builtPage, bundleModule } from "./lib/webBuild.mjs";

let standin;
let site;
let browser;
let bundleDir;

before(async () => {
  standin = await startStandin();
  const clientBundle = await bundleModule(join(webDir, "foundation/api/DesktopApiClient.ts"), standin.url);
  bundleDir = dirname(clientBundle);
  site = await serveStatic(await builtPage(), { "/__test__/client.js": clientBundle });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await site?.close();
  await standin?.close();
  if (bundleDir) await rm(bundleDir, { recursive: true, force: true });
});

async function openPage() {
  const page = await browser.context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(site.url);
  return { page, errors };
}

describe("the API client in a page", () => {
  it("gets answers from the stand-in through CORS, with the reply's ids readable", async () => {
    standin.reset();
    const { page } = await openPage();
    const result = await page.evaluate(
      async ({ url, token }) => {
        const foundation = await import("/__test__/client.js");
        const api = new foundation.DesktopApiClient(url, token, () => undefined);
        const models = await api.models();
        const handle = await api.send({ content: [{ type: "text", text: "Olá do Chromium" }] });
        let text = "";
        for await (const event of handle.events) if (event.type === "delta") text += event.text;
        return { models: models.length, conversationId: handle.conversationId, messageId: handle.messageId, text };
      },
      { url: standin.url, token: STANDIN_TOKEN },
    );
    assert.equal(result.models, 4);
    assert.notEqual(result.conversationId, "");
    assert.notEqual(result.messageId, "");
    assert.match(result.text, /Olá do Chromium/);
    const preflight = standin.log.find((entry) => entry.method === "OPTIONS" && entry.path === "/api/chat");
    assert.ok(preflight, "the browser asked before sending the JSON post");
    assert.equal(preflight.headers.origin, site.url);
    await page.close();
  });

  it("signs out on a 401 and words a server error in Portuguese", async () => {
    standin.reset();
    standin.faults.add({ path: "/api/groups", status: 503, bodyText: "<h1>Em manutenção</h1>" });
    const { page } = await openPage();
    const result = await page.evaluate(
      async ({ url, token }) => {
        const foundation = await import("/__test__/client.js");
        let signedOut = 0;
        const stranger = new foundation.DesktopApiClient(url, "not_a_known_token_1234567890", () => signedOut++);
        const expired = await stranger.models().catch((error) => error.message);
        const api = new foundation.DesktopApiClient(url, token, () => signedOut++);
        const failed = await api.conversations.listGroups().catch((error) => [error.name, error.message, error.status]);
        return { signedOut, expired, failed };
      },
      { url: standin.url, token: STANDIN_TOKEN },
    );
    assert.deepEqual(result, {
      signedOut: 1,
      expired: "sessão expirada — autoriza o dispositivo outra vez",
      failed: ["ErroDoServidor", "O servidor não respondeu. Tenta de novo.", 503],
    });
    await page.close();
  });
});
