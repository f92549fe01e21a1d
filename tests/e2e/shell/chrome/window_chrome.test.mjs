// The real test build's frameless window: the page draws the title bar itself, and its window buttons move the
// native window, as the window manager sees it.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createSandbox } from "../lib/sandbox.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";
import { activate, mainWindowOf, motifDecorations, paintedArea, windowSize, windowStates } from "../lib/x11.mjs";

let home;
let app;
let windowId;

const buttonSelector = (label) => `.vn-window-controls button[aria-label="${label}"]`;
const button = (label) => app.find(buttonSelector(label));

// What the page measures of itself: the window's inner size and where the title bar and the content sit.
function pageLayout() {
  return app.execute(`
    const box = (selector) => {
      const r = document.querySelector(selector)?.getBoundingClientRect();
      return r ? { top: r.top, left: r.left, width: r.width, height: r.height } : null;
    };
    return {
      inner: { width: innerWidth, height: innerHeight },
      chrome: box(".vn-window-chrome"),
      content: box(".vn-window-content"),
      login: document.querySelector(".vn-window-content .vn-login") !== null,
      buttons: [...document.querySelectorAll(".vn-window-controls button")].map((b) => b.getAttribute("aria-label")),
    };`);
}

const sameSize = (a, b) => a.width === b.width && a.height === b.height;

before(async () => {
  home = createSandbox("vv-chrome-");
  app = await launchApp({ sandbox: home });
  await app.waitForElement(".vn-window-content .vn-login", { timeoutMs: 20_000 });
  windowId = await waitFor(() => mainWindowOf(app), { message: "the program's window in the manager's list" });
});

after(async () => {
  await app?.close();
  home?.remove();
});

test("the page boots inside its own title bar in an undecorated window", async () => {
  assert.equal(await motifDecorations(windowId), 0, "the window asks the manager for no decorations");
  // GTK's resize edges sit around the painted part, the same on every side; the web view fills that part.
  const painted = await paintedArea(windowId);
  const size = await windowSize(windowId);
  assert.deepEqual(painted, { x: painted.x, y: painted.x, width: 1100, height: 760 });
  assert.deepEqual(size, { width: 1100 + 2 * painted.x, height: 760 + 2 * painted.x });
  const layout = await pageLayout();
  assert.deepEqual(layout.inner, { width: 1100, height: 760 }, "the web view fills the painted window");
  assert.deepEqual(layout.chrome, { top: 0, left: 0, width: 1100, height: 56 });
  assert.deepEqual(layout.content, { top: 56, left: 0, width: 1100, height: 704 });
  assert.equal(layout.login, true, "the signed-out page sits below the bar");
  assert.deepEqual(layout.buttons, ["Minimizar janela", "Maximizar ou restaurar janela", "Fechar janela"]);
  await app.screenshot("window-chrome-signed-out");
});

test("the maximise button maximises the native window and restores it", async () => {
  await app.click(await button("Maximizar ou restaurar janela"));
  const maximised = await waitFor(
    async () => {
      const states = await windowStates(windowId);
      return states.includes("MAXIMIZED_VERT") && states.includes("MAXIMIZED_HORZ") && states;
    },
    { message: "the manager to mark the window maximised" },
  );
  assert.ok(!maximised.includes("HIDDEN"));
  // The X screen is 1600x1000 and the manager keeps no panel; a maximised window has no resize edges.
  const screen = { width: 1600, height: 1000 };
  await waitFor(
    async () => sameSize(await windowSize(windowId), screen) && sameSize(await paintedArea(windowId), screen),
    {
      message: "the window to fill the screen",
    },
  );
  const wide = await waitFor(
    async () => {
      const layout = await pageLayout();
      return layout.inner.width === 1600 && layout;
    },
    { message: "the page to follow the new size" },
  );
  assert.equal(wide.chrome.width, 1600);
  await app.screenshot("window-chrome-maximised");

  await app.click(await button("Maximizar ou restaurar janela"));
  await waitFor(async () => !(await windowStates(windowId)).some((state) => state.startsWith("MAXIMIZED")), {
    message: "the manager to drop the maximised state",
  });
  await waitFor(async () => sameSize(await paintedArea(windowId), { width: 1100, height: 760 }), {
    message: "the window's size before maximising",
  });
});

test("the minimise button iconifies the native window", async () => {
  await app.clickHidingTheWindow(buttonSelector("Minimizar janela"));
  await waitFor(async () => (await windowStates(windowId)).includes("HIDDEN"), {
    message: "the manager to mark the window hidden",
  });
  // Brought back by the manager, the page is still there and answering.
  await activate(windowId);
  await waitFor(async () => !(await windowStates(windowId)).includes("HIDDEN"), { message: "the window back" });
  const layout = await pageLayout();
  assert.equal(layout.login, true);
  assert.deepEqual(layout.inner, { width: 1100, height: 760 });
});
