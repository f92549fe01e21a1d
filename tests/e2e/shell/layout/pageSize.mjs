// The size of the page a test looks at: the window is sized until the page inside its resize edges has it.

import { waitFor } from "../lib/webdriver.mjs";

/** Sizes the window so that the page itself is `width` × `height` (the window's resize edges lie around it). */
export async function sizePage(app, { width, height }) {
  let request = { width, height };
  await waitFor(
    async () => {
      await app.setWindowRect(request);
      const inner = await waitFor(
        async () => {
          const now = await app.execute("return { width: innerWidth, height: innerHeight };");
          return now.width > 0 && now;
        },
        { message: "the page's size" },
      );
      if (inner.width === width && inner.height === height) return true;
      request = { width: request.width + width - inner.width, height: request.height + height - inner.height };
      return false;
    },
    { timeoutMs: 10_000, intervalMs: 300, message: `a page of ${width} × ${height}` },
  );
}
