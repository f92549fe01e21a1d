// The chat sidebar's conversation rows as a person uses them with the pointer: a click on a row, and the pointer
// resting on one.

import { elementKey, waitFor } from "../lib/webdriver.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * Clicks the sidebar row of `title` with the driver's pointer, which then rests there. The row is first scrolled to
 * the middle of the list, as a person brings it into sight: the driver clicks at a row's middle, and for a row cut by
 * the list's lower edge in a short window that point is the account footer, which opens the account menu.
 */
export async function openFromSidebar(app, title) {
  // The list renders again as it loads: a row found a moment before may be gone.
  for (let attempt = 0; ; attempt++) {
    const row = await app.execute(
      `const row = [...document.querySelectorAll(".vn-conversation")].find((b) => b.textContent.trim() === arguments[0]);
       row?.scrollIntoView({ block: "center" });
       return row;`,
      [title],
    );
    try {
      await app.click(row[elementKey]);
      return;
    } catch (error) {
      if (attempt >= 5 || error.error !== "stale element reference") throw error;
      await sleep(200);
    }
  }
}

/**
 * Opens `title` from the sidebar and waits until the thread shows its `count` messages. The rows may still move as
 * the page settles after signing in (an entry appears above them), and a click can land on the row beside: it is
 * made again.
 */
export async function openShowing(app, title, count) {
  for (let attempt = 1; ; attempt++) {
    await openFromSidebar(app, title);
    try {
      await waitFor(
        () => app.execute("return document.querySelectorAll('.vn-thread .vn-msg').length === arguments[0];", [count]),
        { timeoutMs: attempt < 3 ? 10_000 : 30_000, message: `the ${count} messages of "${title}"` },
      );
      return;
    } catch (error) {
      if (attempt === 3) throw error;
    }
  }
}

/**
 * Moves the pointer onto the row of `title` and a little on it, as a resting hand does, until the row is under the
 * pointer: the engine marks what is under the pointer when the pointer moves, and a row drawn again under a still
 * pointer (the list renders again as it loads) is not marked.
 */
export async function restPointerOn(app, title) {
  for (let attempt = 0; ; attempt++) {
    const [x, y] = await app.execute(
      `const row = [...document.querySelectorAll(".vn-conversation")].find((b) => b.textContent.trim() === arguments[0]);
       const box = row.getBoundingClientRect();
       return [Math.round(box.x + box.width / 2), Math.round(box.y + box.height / 2)];`,
      [title],
    );
    await app.command("POST", "/actions", {
      actions: [
        {
          type: "pointer",
          id: "rato",
          parameters: { pointerType: "mouse" },
          actions: [
            { type: "pointerMove", x: x + 4, y, origin: "viewport" },
            { type: "pointerMove", x, y, origin: "viewport", duration: 100 },
          ],
        },
      ],
    });
    await sleep(100);
    const hovered = await app.execute(
      `return document.querySelector(".vn-conversation-row:hover .vn-conversation-title")?.textContent ?? null;`,
    );
    if (hovered === title) return;
    if (attempt >= 5) throw new Error(`the pointer does not rest on the row of "${title}" (under it: ${hovered})`);
  }
}
