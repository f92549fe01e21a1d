import { describe, expect, it } from "vitest";
import { isTyping, taskViewShortcut, type ShortcutKey, type TaskViewShortcut } from "./taskViewShortcut";

const key = (k: string, mods: Partial<ShortcutKey> = {}): ShortcutKey => ({
  key: k,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  ...mods,
});

describe("taskViewShortcut", () => {
  it.each<[string, ShortcutKey, boolean, TaskViewShortcut | null]>([
    ["Ctrl+. stops", key(".", { ctrlKey: true }), false, "parar"],
    ["Cmd+. stops even while typing", key(".", { metaKey: true }), true, "parar"],
    ["Ctrl+Shift+. does not stop", key(".", { ctrlKey: true, shiftKey: true }), false, null],
    ["Ctrl+Alt+. is not ours", key(".", { ctrlKey: true, altKey: true }), false, null],
    ["Ctrl+Enter presses the main button", key("Enter", { ctrlKey: true }), false, "principal"],
    ["Ctrl+Enter while typing is the field's", key("Enter", { ctrlKey: true }), true, null],
    ["Ctrl+Shift+Enter is not ours", key("Enter", { ctrlKey: true, shiftKey: true }), false, null],
    ["Ctrl+Shift+E edits", key("E", { ctrlKey: true, shiftKey: true }), false, "editar"],
    ["Ctrl+E is not ours", key("e", { ctrlKey: true }), false, null],
    ["a plain dot", key("."), false, null],
  ])("%s", (_name, event, typing, expected) => {
    expect(taskViewShortcut(event, typing)).toBe(expected);
  });

  it("tells fields from other elements", () => {
    const editable = document.createElement("div");
    editable.contentEditable = "true";
    Object.defineProperty(editable, "isContentEditable", { value: true });
    expect(
      [document.createElement("textarea"), editable, document.createElement("button"), null].map(isTyping),
    ).toEqual([true, true, false, false]);
  });
});
