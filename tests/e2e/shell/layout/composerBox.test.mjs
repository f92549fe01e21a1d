// The composer's text box in the real program as the window changes size, in the light and dark themes: shown first
// at 1100 × 760 and then narrowed to the window's minimum 720 × 480 (where its font grows to 16px), the empty box,
// focused, has no scrollbar and is as tall as its one line; a draft of many lines grows it to 200px, past which it
// scrolls; emptied, it is one line again; widened back, it is as tall as it was at first.

import assert from "node:assert/strict";
import { after, before, describe } from "node:test";
import { typeInto } from "../chat/chatThread.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { reloadPage, signIn } from "../lib/session.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { storySteps } from "../lib/steps.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";

const wide = { width: 1100, height: 760 };
const narrow = { width: 720, height: 480 };
const controlKey = "\uE009";
const backspaceKey = "\uE003";
const releaseKeys = "\uE000";

let standin;
let home;
let app;

/** The box as laid out, two frames after the last change, with its font and whether it has the focus. */
const readBox = () =>
  app.executeAsync(
    `const done = arguments[0];
     requestAnimationFrame(() => requestAnimationFrame(() => {
       const box = document.querySelector(".vn-composer-input");
       done({
         scrollHeight: box.scrollHeight,
         clientHeight: box.clientHeight,
         fontSize: getComputedStyle(box).fontSize,
         focused: document.activeElement === box,
         value: box.value,
         viewport: innerWidth,
         theme: document.documentElement.getAttribute("data-theme"),
       });
     }));`,
  );

/**
 * Resizes the window and waits for the page's viewport to follow, for the box's font of that width, and for two reads
 * in a row to agree on the box's size: the box is measured again a frame after its size observer is told.
 */
async function resize(size) {
  await app.setWindowRect(size);
  const fontSize = size.width < 768 ? "16px" : "15.2px";
  let last = null;
  return waitFor(
    async () => {
      const box = await readBox();
      const previous = last;
      last = box;
      const followed = Math.abs(box.viewport - size.width) <= 2 && box.fontSize === fontSize;
      const steady =
        previous !== null &&
        previous.viewport === box.viewport &&
        previous.clientHeight === box.clientHeight &&
        previous.scrollHeight === box.scrollHeight;
      return followed && steady && box;
    },
    { message: `a ${size.width} px wide page with the box's font at ${fontSize}` },
  );
}

function assertNoScrollbar(box, where) {
  assert.ok(
    box.scrollHeight <= box.clientHeight,
    `${where}: the empty box scrolls (scrollHeight ${box.scrollHeight}, clientHeight ${box.clientHeight})`,
  );
}

before(async () => {
  standin = await startServiceStandin();
  home = createSandbox("vv-composer-box-");
  app = await launchApp({ sandbox: home });
  await signIn(app);
});

after(async () => {
  await app?.invoke("token_clear").catch(() => undefined);
  await app?.close();
  home?.remove();
  await standin?.close();
});

for (const theme of ["light", "dark"]) {
  describe(`the ${theme} theme`, () => {
    const step = storySteps(`composer box ${theme}`, { app: () => app, standin: () => standin });
    /** The empty box's height at 1100 × 760, as first shown. */
    let wideHeight;

    step(`${theme}: the empty box shown at 1100 × 760 has no scrollbar`, async () => {
      await app.setWindowRect(wide);
      await app.execute(`localStorage.setItem("vadivari.desktop-theme", arguments[0]);`, [theme]);
      await reloadPage(app);
      await app.click(await app.waitForElement(".vn-composer-input", { timeoutMs: 20_000 }));
      const box = await resize(wide);
      assert.equal(box.theme, theme);
      assert.equal(box.value, "");
      assert.ok(box.focused, "the box has the focus");
      assertNoScrollbar(box, "at 1100 × 760");
      wideHeight = box.clientHeight;
    });

    step(
      `${theme}: narrowed to 720 × 480, the focused empty box follows its larger font without a scrollbar`,
      async () => {
        const box = await resize(narrow);
        assert.ok(box.focused, "the box keeps the focus");
        assertNoScrollbar(box, "at 720 × 480");
        assert.ok(
          box.clientHeight > wideHeight,
          `taller for the 16px font (${box.clientHeight} against ${wideHeight})`,
        );
      },
    );

    step(`${theme}: a draft of many lines grows the box to 200px and scrolls; emptied, it is one line`, async () => {
      const empty = await readBox();
      const composer = await app.find(".vn-composer-input");
      // Wraps onto more than eight lines of the narrow box.
      const draft = "palavra ".repeat(100).trim();
      await typeInto(app, composer, draft);
      const grown = await readBox();
      assert.equal(grown.value, draft);
      assert.equal(grown.clientHeight, 200, "at most 200px");
      assert.ok(grown.scrollHeight > grown.clientHeight, "past 200px the box scrolls");

      await typeInto(app, composer, `${controlKey}a${releaseKeys}${backspaceKey}`);
      const emptied = await readBox();
      assert.equal(emptied.value, "");
      assert.equal(emptied.clientHeight, empty.clientHeight, "one line again");
      assertNoScrollbar(emptied, "emptied at 720 × 480");
    });

    step(`${theme}: widened back to 1100 × 760, the empty box is as tall as it was at first`, async () => {
      const box = await resize(wide);
      assertNoScrollbar(box, "back at 1100 × 760");
      assert.equal(box.clientHeight, wideHeight);
    });
  });
}
