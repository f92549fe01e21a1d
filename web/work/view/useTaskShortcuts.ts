import { useEffect, type RefObject } from "react";
import { isTyping, taskViewShortcut } from "./taskViewShortcut";

// The cards mark their main button; a reinforced approval marks none, so a key never confirms it.
const PRIMARY_BUTTONS = '[data-principal="true"]';

function click(button: Element | null | undefined, event: KeyboardEvent): void {
  if (!(button instanceof HTMLButtonElement) || button.disabled) return;
  event.preventDefault();
  button.click();
}

/**
 * Ctrl/Cmd+. stops the task, Ctrl/Cmd+Enter presses the plan review's or the approval's main button, and
 * Ctrl/Cmd+Shift+E puts the goal back into the composer; only while this task is its session's current one.
 */
export function useTaskShortcuts(
  root: RefObject<HTMLElement | null>,
  enabled: boolean,
  onEdit: (() => void) | null,
): void {
  useEffect(() => {
    if (!enabled) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented || event.isComposing || document.querySelector("dialog[open]")) return;
      const shortcut = taskViewShortcut(event, isTyping(document.activeElement));
      const view = root.current;
      if (shortcut === null || !view) return;
      if (shortcut === "parar") click(view.querySelector(".vn-work-stop"), event);
      else if (shortcut === "principal") click(view.querySelector(PRIMARY_BUTTONS), event);
      else if (onEdit) {
        event.preventDefault();
        onEdit();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [root, enabled, onEdit]);
}
