export type SendShortcut = "enter" | "modifier";

type KeyLike = Pick<KeyboardEvent, "key" | "shiftKey" | "ctrlKey" | "metaKey" | "isComposing"> & { keyCode?: number };

/** Enter without Shift and outside a text composition; with "modifier" only together with Ctrl or Cmd. */
export function sendShortcutMatches(event: KeyLike, shortcut: SendShortcut): boolean {
  if (event.key !== "Enter" || event.shiftKey) return false;
  // Some engines report the Enter that confirms an input-method composition only through key code 229.
  if (event.isComposing || event.keyCode === 229) return false;
  return shortcut === "enter" || event.ctrlKey || event.metaKey;
}
