import type { MouseEvent } from "react";
import type { Platform } from "../../foundation";
import { copiedMs, writeClipboard } from "../copyText";

export const copyIconClass = "lucide lucide-copy vn-i vn-i-copy";
export const copiedIconClass = "lucide lucide-check vn-i vn-i-check";

type CopyHandler = (event: MouseEvent<HTMLButtonElement>) => void;

/** The icons showing the check mark, each with the timer that puts the copy icon back. */
const shown = new WeakMap<Element, ReturnType<typeof setTimeout>>();

function showCopied(icon: Element) {
  const pending = shown.get(icon);
  if (pending !== undefined) clearTimeout(pending);
  icon.className = copiedIconClass;
  shown.set(
    icon,
    setTimeout(() => {
      shown.delete(icon);
      icon.className = copyIconClass;
    }, copiedMs),
  );
}

function handlerFor(platform: Platform | null): CopyHandler {
  return (event) => {
    const button = event.currentTarget;
    const code = button.closest(".vn-codeblock")?.querySelector(".vn-codeblock-pre > code");
    const icon = button.firstElementChild;
    if (!code || !icon) return;
    // The code element holds exactly the block's code, as text or as highlighted spans around it.
    writeClipboard(platform, code.textContent).then(
      () => {
        showCopied(icon);
      },
      () => undefined,
    );
  };
}

const handlers = new WeakMap<Platform, CopyHandler>();
const browserHandler = handlerFor(null);

/**
 * The one click handler of every code block's copy button under a platform (the browser's clipboard without one):
 * a long thread holds hundreds of these buttons, and none keeps a handler, a state or a timer of its own. A copy
 * shows a check mark in that button for a moment; a failed copy changes nothing. The button's React props never
 * change its icon's class, so the mark stays until its timer puts the copy icon back.
 */
export function codeCopyHandler(platform: Platform | null): CopyHandler {
  if (platform === null) return browserHandler;
  let handler = handlers.get(platform);
  if (handler === undefined) {
    handler = handlerFor(platform);
    handlers.set(platform, handler);
  }
  return handler;
}
