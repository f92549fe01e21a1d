// Where the layout tests start: the program signed in against a fresh stand-in, with release 0.6.0 on the update
// feed and a project folder that its scripted folder dialog chooses; the tests that need the coding workspace open
// it on that folder with `openProject`.

import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { codeScreen, shown } from "../code/lib/codeScreen.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { signIn } from "../lib/session.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { programCopy, publishRelease } from "../lib/updateFeed.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";

/**
 * Starts the session: `seed` fills the stand-in's store first; `bytes` is the release's package; `fromCopy` runs a
 * copy of the program, for a test that installs the release over it. Answers {home, standin, app, close}.
 */
export async function startLayoutSession({ prefix, seed, bytes = Buffer.from("#!/bin/sh\n"), fromCopy = false }) {
  const home = createSandbox(prefix);
  const standin = await startServiceStandin();
  seed(standin.store);
  assert.equal(await publishRelease(standin, { version: "0.6.0", bytes, dir: home.root }), 204);
  const project = join(home.root, "projeto");
  mkdirSync(project);
  const app = await launchApp({
    sandbox: home,
    binary: fromCopy ? programCopy(home) : undefined,
    env: { VADIVARI_TEST_DIALOG: JSON.stringify([project]) },
  });
  await signIn(app);
  return {
    home,
    standin,
    app,
    async close() {
      await app.close();
      await standin.close();
      home.remove();
    },
  };
}

/** Opens the coding workspace on the session's project folder. */
export async function openProject(app) {
  await codeScreen(() => app).openCodePage();
  await app.click(await app.find(`${shown} .vn-project-open`));
  await waitFor(
    () => app.execute(`return document.querySelector(".vn-code-wordmark")?.textContent.includes("projeto") === true;`),
    { timeoutMs: 20_000, message: "the project open in the workspace" },
  );
}
