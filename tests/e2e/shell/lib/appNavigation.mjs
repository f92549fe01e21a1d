// Some routes have no control on the desktop (they are linked from the web site), so a test takes the app root's
// own navigation from the page frame's props, as the rail's buttons get it.

/** Navigates the running app to `path` through its own router; answers whether the navigation was found. */
export function navigateInApp(app, path) {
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
