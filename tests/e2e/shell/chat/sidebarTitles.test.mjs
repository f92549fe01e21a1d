// The sidebar's conversation titles under the pointer in the real program: a title that does not fit slides until
// its end shows, one that fits stays still and runs no animation at all (an endless one would cost every frame of
// the page a restyle, a layout and a paint, also while the user types beside a long thread).

import assert from "node:assert/strict";
import { after, before, describe } from "node:test";
import { addConversation } from "../../../standin/lib/store.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { signIn } from "../lib/session.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { storySteps } from "../lib/steps.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";
import { restPointerOn } from "./sidebarRows.mjs";

const fits = "Lista de compras";
const long = "Roteiro de três dias pelo Gerês com crianças, cães e uma tenda";

let standin;
let home;
let app;

const step = storySteps("sidebar titles", { app: () => app, standin: () => standin });

/** The animations running in the page, and where the hovered title stands against its row. */
const readTitles = () =>
  app.execute(`
    const title = document.querySelector(".vn-conversation-row:hover .vn-conversation-title");
    const wrap = title?.parentElement;
    return {
      hovered: title?.textContent ?? null,
      animations: document.getAnimations().map((animation) => animation.animationName),
      shift: title ? title.getBoundingClientRect().left - wrap.getBoundingClientRect().left : null,
      overflows: title ? title.getBoundingClientRect().width > wrap.clientWidth : null,
    };`);

before(async () => {
  standin = await startServiceStandin();
  for (const title of [fits, long]) {
    addConversation(standin.store, { title, exchanges: [["Olá", "Olá! Em que posso ajudar?"]] });
  }
  home = createSandbox("vv-sidebar-titles-");
  app = await launchApp({ sandbox: home });
  await app.setWindowRect({ width: 1100, height: 760 });
  await signIn(app);
});

after(async () => {
  await app?.invoke("token_clear").catch(() => undefined);
  await app?.close();
  home?.remove();
  await standin?.close();
});

describe("conversation titles under the pointer", { timeout: 120_000 }, () => {
  step("a hovered title that fits runs no animation", async () => {
    await waitFor(() => app.execute("return document.querySelectorAll('.vn-conversation').length >= 2;"), {
      timeoutMs: 20_000,
      message: "both conversations in the sidebar",
    });
    await restPointerOn(app, fits);
    // Past the slide's delay of 0.6 s.
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const read = await readTitles();
    assert.equal(read.hovered, fits);
    assert.equal(read.overflows, false);
    assert.deepEqual(read.animations, []);
    assert.equal(read.shift, 0);
  });

  step("a hovered title that does not fit slides until its end shows", async () => {
    await restPointerOn(app, long);
    const read = await waitFor(
      async () => {
        const titles = await readTitles();
        return titles.hovered === long && titles.shift < -20 && titles;
      },
      { timeoutMs: 10_000, message: "the long title sliding to the left" },
    );
    assert.equal(read.overflows, true);
    assert.deepEqual(read.animations, ["vn-title-slide"]);
  });
});
