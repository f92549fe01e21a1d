// A long conversation read upwards in the real program: the replies above the view are typeset as they near it and
// change height, and the text under the reader stays where it is, on the first visit and when the conversation is
// opened again, at the window's minimum size too; at the end, a reply being written is still followed.

import assert from "node:assert/strict";
import { after, before, describe } from "node:test";
import { scriptReply } from "../../../standin/routes/chat.mjs";
import { addConversation } from "../../../standin/lib/store.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { signIn } from "../lib/session.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { storySteps } from "../lib/steps.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";
import { sizePage } from "../layout/windowSize.mjs";
import { enterKey, typeInto } from "./chatThread.mjs";
import { addModelConversation, modelReply } from "./modelReplies.mjs";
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

  step("back at the end, a reply being written is followed to its end", async () => {
    await sizePage(app, { width: 1100, height: 760 });
    await app.click(await app.find(".vn-scroll-down"));
    scriptReply(standin.store, { text: modelReply(30), chunkChars: 48, chunkMs: 15 });
    const composer = await app.find(".vn-composer-input");
    await app.click(composer);
    await typeInto(app, composer, "E o passo seguinte?");
    // While it is written, in every frame after the page's own size observers, and once it is finished, the view
    // stays at the end, and the way back to it is never offered.
    await app.execute(
      `const thread = document.querySelector(".vn-thread");
       const record = { distance: 0, offered: false, frames: 0 };
       window.__following = record;
       record.probe = new ResizeObserver(() => {
         record.frames += 1;
         record.distance = Math.max(record.distance, thread.scrollHeight - thread.scrollTop - thread.clientHeight);
       });
       record.probe.observe(thread.querySelector(".vn-thread-inner"));
       record.offers = new MutationObserver(() => {
         if (thread.querySelector(".vn-scroll-down")) record.offered = true;
       });
       record.offers.observe(thread, { childList: true });`,
    );
    await typeInto(app, composer, enterKey);
    await waitFor(
      () =>
        app.execute(
          `const thread = document.querySelector(".vn-thread");
           return thread.querySelectorAll(".vn-msg").length === 62 && thread.querySelector(".vn-streaming") === null;`,
        ),
      { timeoutMs: 60_000, message: "the reply written to its end" },
    );
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const seen = await app.execute(
      `const thread = document.querySelector(".vn-thread");
       const record = window.__following;
       record.probe.disconnect();
       record.offers.disconnect();
       return {
         distance: record.distance,
         offered: record.offered,
         frames: record.frames,
         end: thread.scrollHeight - thread.scrollTop - thread.clientHeight,
       };`,
    );
    assert.ok(seen.frames > 5, `${seen.frames} frames grew the thread`);
    assert.ok(seen.distance < 2, `a frame left the end by ${seen.distance} px`);
    assert.ok(seen.end < 2, `the view ends ${seen.end} px from the end`);
    assert.equal(seen.offered, false, "the way back to the end was offered");
  });
});
