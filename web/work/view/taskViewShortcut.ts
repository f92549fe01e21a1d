// The task view's keyboard shortcuts: Ctrl/Cmd+. stops, Ctrl/Cmd+Enter presses the card's main button,
// Ctrl/Cmd+Shift+E puts the goal back into the composer.

export type TaskViewShortcut = "parar" | "principal" | "editar";

export type ShortcutKey = Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "altKey" | "shiftKey">;

/** The shortcut of a key press; `typing` when the focus is in a field, where only stopping applies. */
export function taskViewShortcut(event: ShortcutKey, typing: boolean): TaskViewShortcut | null {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return null;
  if (event.key === "." && !event.shiftKey) return "parar";
  if (typing) return null;
  if (event.key === "Enter" && !event.shiftKey) return "principal";
  if (event.shiftKey && event.key.toLowerCase() === "e") return "editar";
  return null;
}

/** Whether the focused element takes typed text. */
export function isTyping(element: Element | null): boolean {
  if (!(element instanceof HTMLElement)) return false;
  return element.isContentEditable || ["INPUT", "TEXTAREA", "SELECT"].includes(element.tagName);
}
