// A long conversation read upwards in the real program: the replies above the view are typeset as they near it and
// change height, and the text under the reader stays where it is, on the first visit and when the conversation is
// opened again, at the window's minimum size too.

import assert from "node:assert/strict";
import { after, before, describe } from "node:test";
import { addConversation } from "../../../standin/lib/store.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { signIn } from "../lib/session.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { storySteps } from "../lib/steps.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";
import { sizePage } from "../layout/windowSize.mjs";
import { addModelConversation } from "./modelReplies.mjs";
import { movedStops, readUpwards } from "./readingUp.mjs";
import { openShowing } from "./sidebarRows.mjs";

const long = "Trinta respostas para ler";
const short = "Pausa";
/** How far the text at the view's centre may move at a stop. */
const limitPx = 3;

let standin;
let home;
let app;

const step = storySteps("reading up", { app: () => app, standin: () => standin });

/**
 * Reads the long conversation upwards and checks every stop, of which at least `changes` saw the thread change
 * height; answers the stops.
 */
async function readBack({ changes = 4, ...options } = {}) {
  const stops = await readUpwards(app, options);
  assert.deepEqual(movedStops(stops, limitPx), [], "the text under the reader moved");
  // The reading met what it is about: replies above the view changing height as they were typeset.
  const changed = stops.filter((stop) => Math.abs(stop.grew) > limitPx).length;
  assert.ok(changed >= changes, `the thread changed height at ${changed} stops of ${stops.length}`);
  return stops;
}

before(async () => {
  standin = await startServiceStandin();
  addModelConversation(standin.store, long, 30);
  addConversation(standin.store, { title: short, exchanges: [["Olá", "Olá! Em que posso ajudar?"]] });
  home = createSandbox("vv-reading-up-");
  app = await launchApp({ sandbox: home });
  await sizePage(app, { width: 1100, height: 760 });
  await signIn(app);
  await waitFor(() => app.execute("return document.querySelectorAll('.vn-conversation').length >= 2;"), {
    timeoutMs: 20_000,
    message: "both conversations in the sidebar",
  });
});

after(async () => {
  await app?.invoke("token_clear").catch(() => undefined);
  await app?.close();
  home?.remove();
  await standin?.close();
});

describe("a long conversation read upwards", { timeout: 600_000 }, () => {
  step("on its first visit, the text under the reader stays put at every stop", async () => {
    await openShowing(app, long, 60);
    const stops = await readBack();
    assert.equal(stops.at(-1).top, 0, "read up to its start");
  });

  step("opened again, its far replies typeset anew as they near the view, it stays put too", async () => {
    await openShowing(app, short, 2);
    await openShowing(app, long, 60);
    await readBack();
  });

  step("at the window's minimum size, it stays put too", async () => {
    await sizePage(app, { width: 720, height: 480 });
    await openShowing(app, short, 2);
    await openShowing(app, long, 60);
    // A view a third as high over narrower replies: a part of the thread.
    await readBack({ maxStops: 45, changes: 2 });
    await app.screenshot("reading-up-minimum-size");
  });
});
