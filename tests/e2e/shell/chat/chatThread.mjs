// What the chat test reads from and does to the page of the real program: typing through WebDriver's own key
// input, and the thread as the message list draws it (bubbles, branch arrows, highlighted code, typeset math).

import { waitFor } from "../lib/webdriver.mjs";

/** WebDriver's key for Enter. */
export const enterKey = "\uE007";

/** Types `text` into an element with the driver's key events, as a person would. */
export async function typeInto(app, element, text) {
  await app.command("POST", `/element/${element}/value`, { text });
}

/** Empties an editable element through the driver. */
export async function clearField(app, element) {
  await app.command("POST", `/element/${element}/clear`, {});
}

/**
 * Starts a record of page errors and of the reply being streamed: every text the streaming message paints and
 * whether its cursor showed. Read back with `streamRecord`.
 */
export function watchStream(app) {
  return app.execute(`
    window.__chatErrors ??= [];
    if (!window.__chatErrorsHooked) {
      window.__chatErrorsHooked = true;
      window.addEventListener("error", (event) => window.__chatErrors.push(String(event.message)));
      window.addEventListener("unhandledrejection", (event) => window.__chatErrors.push(String(event.reason)));
    }
    window.__chatObserver?.disconnect();
    const record = { paints: [], cursor: false };
    window.__chatStream = record;
    const look = () => {
      const bubble = document.querySelector(".vn-streaming .vn-bubble-assistant");
      if (!bubble) return;
      if (bubble.querySelector(".vn-cursor")) record.cursor = true;
      const text = bubble.textContent;
      if (record.paints.at(-1) !== text) record.paints.push(text);
    };
    window.__chatObserver = new MutationObserver(look);
    window.__chatObserver.observe(document.body, { subtree: true, childList: true, characterData: true });`);
}

/** What `watchStream` saw since it started, and the page errors so far. */
export function streamRecord(app) {
  return app.execute("return { ...window.__chatStream, errors: window.__chatErrors ?? [] };");
}

/**
 * The thread as shown: per message its role, its id, its text (the bubble's, or the rendered reply's), the branch
 * place ("1/2", or null without arrows) with the arrows' states, and for replies the highlighted code blocks and the
 * typeset formulas. `busy` is true while a reply is being written or a message is pending.
 */
export function readThread(app) {
  return app.execute(`
    const thread = document.querySelector(".vn-thread");
    if (!thread) return null;
    const messages = [...thread.querySelectorAll(".vn-thread-inner .vn-msg")].map((element) => {
      const user = element.classList.contains("vn-msg-user");
      const nav = element.querySelector(".vn-branchnav");
      const button = (label) => nav?.querySelector('button[aria-label="' + label + '"]');
      const body = element.querySelector(user ? ".vn-bubble-user" : ".vn-bubble-assistant");
      const entry = {
        role: user ? "user" : "assistant",
        id: element.id.replace(/^msg-/, ""),
        text: body ? body.textContent : "",
        branch: nav ? nav.querySelector(".vn-branchnav-count").textContent : null,
        previousEnabled: nav ? !button("Ramo anterior").disabled : null,
        nextEnabled: nav ? !button("Ramo seguinte").disabled : null,
      };
      if (!user) {
        entry.code = [...element.querySelectorAll(".vn-codeblock")].map((block) => {
          const code = block.querySelector("code");
          return {
            lang: block.querySelector(".vn-codeblock-lang").textContent,
            language: code.getAttribute("data-linguagem"),
            text: code.textContent,
            tokens: [...code.querySelectorAll("span[class^='hljs-']")].map((span) => [span.className, span.textContent]),
          };
        });
        entry.math = [...element.querySelectorAll(".vn-math")].map((math) => ({
          display: math.classList.contains("vn-math-bloco"),
          typeset: math.querySelector(".katex .katex-html") !== null,
          tex: math.querySelector('annotation[encoding="application/x-tex"]')?.textContent ?? null,
          raw: math.querySelector(".vn-math-cru")?.textContent ?? null,
        }));
      }
      return entry;
    });
    const busy = thread.querySelector(".vn-streaming") !== null;
    return { messages, busy };`);
}

/** Waits until the thread is idle and `accept` takes it; answers that thread. */
export async function waitForThread(app, accept, { timeoutMs = 20_000, message = "the thread" } = {}) {
  let last = null;
  try {
    return await waitFor(
      async () => {
        last = await readThread(app);
        return last !== null && !last.busy && accept(last) ? last : null;
      },
      { timeoutMs, message },
    );
  } catch (error) {
    throw new Error(`${error.message}\nlast thread seen: ${JSON.stringify(last, null, 1)}`);
  }
}
