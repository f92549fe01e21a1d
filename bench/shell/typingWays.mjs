// How the typing benchmark (typing.mjs) reaches a message box and types into it, through WebDriver: opening a
// conversation by the app's own router or by a click on its sidebar row, and keys sent as element keys or as the
// driver's key actions, each after the frame of the one before or without waiting.
import { clearField, typeInto } from "../../tests/e2e/shell/chat/chatThread.mjs";
import { waitFor } from "../../tests/e2e/shell/lib/webdriver.mjs";
import { typedText, typingProbe } from "../web/typingProbe.mjs";

/** The first key presses of every visit are left out: the focus and the first render of the draft. */
export const warmKeys = 3;

/** One key down and up through the driver's key actions, as a keyboard sends it. */
export function pressKey(app, key) {
  return app.pressKey(key);
}

/** Waits until every key press recorded so far has both its figures. */
const keysMeasured = (app) =>
  app.executeAsync(
    `const done = arguments[0];
     const check = () => {
       const records = window.__typing.records;
       if (records.length > 0 && records.every((r) => r.frameMs !== null && r.syncMs !== null)) done();
       else requestAnimationFrame(check);
     };
     check();`,
  );

/** Waits until the thread shows `count` messages. */
export function threadShown(app, count) {
  return waitFor(
    () => app.execute("return document.querySelectorAll('.vn-thread .vn-msg').length === arguments[0];", [count]),
    { timeoutMs: 30_000, intervalMs: 20, message: `a thread of ${count} messages` },
  );
}

/**
 * A plain text area with `className` in the place of the box `selector`, the box itself hidden: the same key press
 * with none of the app's work, what the engine itself spends (the floor). Answers the selector of the plain box.
 */
async function putPlainBox(app, selector, className) {
  await app.execute(
    `const box = document.querySelector(arguments[0]);
     const plain = document.createElement("textarea");
     plain.className = arguments[1] + " vn-bench-plain";
     plain.rows = 1;
     plain.style.height = box.style.height;
     box.style.display = "none";
     box.after(plain);`,
    [selector, className],
  );
  return ".vn-bench-plain";
}

function removePlainBox(app, selector) {
  return app.execute(
    `document.querySelector(".vn-bench-plain")?.remove();
     document.querySelector(arguments[0]).style.display = "";`,
    [selector],
  );
}

/**
 * Types into the box `selector` ("box"), or into a plain text area with the box's class `className` in its place
 * ("floor"); answers the figures of the key presses (see `typeKeys`).
 */
export async function typeIntoBoxOrFloor(app, target, selector, className, way) {
  if (target === "box") return typeKeys(app, selector, way);
  const plain = await putPlainBox(app, selector, className);
  try {
    return await typeKeys(app, plain, way);
  } finally {
    await removePlainBox(app, selector);
  }
}

/**
 * Types the sentence into `selector` key by key and answers the figures of each key press but the first few, then
 * empties the box. `focus`: "click" (the driver's click moves the pointer onto the box) or "script" (the pointer
 * stays where it was, as when the box takes the focus itself); `keys`: "element" (element keys, as the first bench
 * typed) or "actions"; `paced`: each key waits for the frames of the one before.
 */
async function typeKeys(app, selector, { focus, keys, paced }) {
  const box = await app.find(selector);
  if (focus === "click") await app.click(box);
  else await app.execute("document.querySelector(arguments[0]).focus();", [selector]);
  await app.execute(typingProbe);
  for (const key of typedText) {
    if (keys === "element") await typeInto(app, box, key);
    else await pressKey(app, key);
    if (paced) await keysMeasured(app);
  }
  await keysMeasured(app);
  const records = await app.execute("return window.__typing.records;");
  await clearField(app, box);
  if (records.length !== typedText.length) {
    throw new Error(`${records.length} key presses recorded for ${typedText.length} keys typed`);
  }
  return records.slice(warmKeys);
}
