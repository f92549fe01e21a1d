// Some routes have no control on the desktop (they are linked from the web site), so a test takes the app root's
// own navigation from the page frame's props, as the rail's buttons get it.

import { waitFor } from "./webdriver.mjs";

/**
 * Navigates the running app to `path` through its own router; answers whether the navigation was found. On the
 * chat, the rail is the coding workspace's (mounted hidden), whose script loads after sign-in: it is waited for.
 */
export async function navigateInApp(app, path) {
  await waitFor(() => app.execute(`return document.querySelector(".vn-app-rail") !== null;`), {
    timeoutMs: 10_000,
    message: "the app rail",
  }).catch(() => false);
  return app.execute(
    `const node = document.querySelector(".vn-app-rail") ?? document.querySelector(".vn-sidebar");
     const key = Object.keys(node).find((name) => name.startsWith("__reactFiber$"));
     for (let fiber = node[key]; fiber; fiber = fiber.return) {
       const props = fiber.memoizedProps;
       const go = props?.shell?.onNavigate ?? props?.onNavigate;
       if (typeof go === "function") { go(arguments[0]); return true; }
     }
     return false;`,
    [path],
  );
}
