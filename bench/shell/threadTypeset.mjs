// A thread brought to what a reader leaves behind: scrolled up a view at a time until every formula in it is
// typeset and every code block highlighted (the thread typesets only what nears the view).
import { waitFor } from "../../tests/e2e/shell/lib/webdriver.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Scrolls the thread up a view at a time until every formula in it is typeset and every code block highlighted. */
export async function typesetAll(app) {
  await waitFor(
    async () => {
      const done = await app.execute(
        `const thread = document.querySelector(".vn-thread");
         const missing = thread.querySelectorAll(".vn-math:not(:has(.katex)), .vn-codeblock code:not(:has(span))").length;
         if (missing > 0) thread.scrollTop = Math.max(0, thread.scrollTop - thread.clientHeight);
         return missing === 0;`,
      );
      if (!done) await sleep(400);
      return done;
    },
    { timeoutMs: 120_000, intervalMs: 0, message: "every formula of the thread typeset" },
  );
}
