/** What decides where the box's text wraps and how tall a line is, copied onto the measuring copy. */
const copiedProperties = [
  "font-family",
  "font-size",
  "font-style",
  "font-weight",
  "font-stretch",
  "font-variant",
  "font-feature-settings",
  "letter-spacing",
  "word-spacing",
  "line-height",
  "text-transform",
  "text-indent",
  "tab-size",
  "white-space",
  "word-break",
  "overflow-wrap",
  "padding-top",
  "padding-right",
  "padding-bottom",
  "padding-left",
  "border-top-width",
  "border-right-width",
  "border-bottom-width",
  "border-left-width",
  "border-top-style",
  "border-right-style",
  "border-bottom-style",
  "border-left-style",
] as const;

export type BoxSizer = {
  /**
   * Sets the box's height to fit `text` (at most the box's own `max-height`, past which it scrolls) in the next
   * frame, before it is laid out: several key presses within one frame are measured once, and the input event does
   * not wait for a layout. The box itself is written only when that height changes.
   */
  fit(text: string): void;
  /**
   * Measures again in the next frame when the box's width or font has changed by then. Not at once: called from a
   * size observer of the box, a new height there would resize the box while its observers are being told.
   */
  refit(): void;
  dispose(): void;
};

/**
 * Sizes a text box to its content by measuring a hidden copy of it, kept out of the page's flow and contained, so
 * that a key press lays out only the copy: setting the box's own height to `auto` to read its content height would
 * lay out the whole column around it (the thread included) on every key press, twice.
 */
export function createBoxSizer(box: HTMLTextAreaElement): BoxSizer {
  const doc = box.ownerDocument;
  const holder = doc.createElement("div");
  holder.setAttribute("aria-hidden", "true");
  holder.style.cssText =
    "position:fixed;top:0;left:0;width:0;height:0;overflow:hidden;visibility:hidden;pointer-events:none;contain:strict";
  const copy = doc.createElement("textarea");
  copy.rows = 1;
  copy.tabIndex = -1;
  copy.readOnly = true;
  copy.style.cssText = "position:absolute;top:0;left:0;box-sizing:border-box;height:auto;overflow:hidden;resize:none";
  holder.append(copy);
  doc.body.append(holder);

  /** The box's width and font as last copied; null until the first measure of the box laid out. */
  let copiedFrom: string | null = null;
  /** The box's limit, written once in `tokens.css` (`--vn-input-max-height`) and read here with its font. */
  let maxHeight = Infinity;
  let text = "";
  let applied: number | null = null;
  let frame: number | null = null;
  /** Whether the box's width or font may have changed since they were copied. */
  let recheck = false;

  /**
   * Copies the box's width and font onto the copy; answers false while the box is not laid out (hidden), which
   * has no width to wrap at: it keeps its height until it is shown and its size observer calls `refit`.
   */
  function copyStyle(): boolean {
    const width = box.getBoundingClientRect().width;
    if (width === 0) return false;
    const style = getComputedStyle(box);
    const key = [width, style.maxHeight, ...copiedProperties.map((name) => style.getPropertyValue(name))].join("|");
    if (key !== copiedFrom) {
      copiedFrom = key;
      maxHeight = parseFloat(style.maxHeight) || Infinity;
      for (const name of copiedProperties) copy.style.setProperty(name, style.getPropertyValue(name));
      copy.style.width = `${width}px`;
    }
    return true;
  }

  function measure() {
    copy.value = text;
    copy.placeholder = box.placeholder;
    const height = Math.min(copy.scrollHeight, maxHeight);
    if (height === applied) return;
    applied = height;
    box.style.height = `${height}px`;
  }

  function schedule() {
    frame ??= requestAnimationFrame(() => {
      frame = null;
      if ((copiedFrom === null || recheck) && !copyStyle()) return;
      recheck = false;
      measure();
    });
  }

  return {
    fit(next) {
      text = next;
      schedule();
    },
    refit() {
      recheck = true;
      schedule();
    },
    dispose() {
      if (frame !== null) cancelAnimationFrame(frame);
      holder.remove();
    },
  };
}
