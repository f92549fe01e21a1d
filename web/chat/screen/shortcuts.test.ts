import { describe, expect, it } from "vitest";
import { chatModalOpen, dialogElementOpen, isTypingTarget, shortcutAction, type KeyPress } from "./shortcuts";

const press = (key: string, fields: Partial<KeyPress> = {}): KeyPress => ({
  key,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  defaultPrevented: false,
  isComposing: false,
  ...fields,
});
const calm = { dialogOpen: false, modalOpen: false, typingTarget: false, sidebarOpen: false };

describe("shortcutAction", () => {
  it.each([
    ["Ctrl+Shift+O", press("O", { ctrlKey: true, shiftKey: true }), calm, "newChat"],
    ["Cmd+Shift+o", press("o", { metaKey: true, shiftKey: true }), calm, "newChat"],
    ["Ctrl+Alt+Shift+O", press("O", { ctrlKey: true, shiftKey: true, altKey: true }), calm, null],
    ["Ctrl+K", press("k", { ctrlKey: true }), calm, "globalSearch"],
    ["Ctrl+K in a field", press("k", { ctrlKey: true }), { ...calm, typingTarget: true }, "globalSearch"],
    ["Ctrl+Shift+K", press("K", { ctrlKey: true, shiftKey: true }), calm, null],
    ["Cmd+/", press("/", { metaKey: true }), calm, "toggleShortcuts"],
    ["Ctrl+B", press("b", { ctrlKey: true }), calm, null],
    ["a letter on the page", press("a"), calm, "focusComposer"],
    ["a blank on the page", press(" "), calm, "focusComposer"],
    ["a letter in a field", press("a"), { ...calm, typingTarget: true }, null],
    ["Alt+a", press("a", { altKey: true }), calm, null],
    ["a named key", press("ArrowDown"), calm, null],
    ["Escape with the sidebar open", press("Escape"), { ...calm, sidebarOpen: true }, "closeSidebar"],
    ["Escape with it closed", press("Escape"), calm, null],
    ["anything while a dialog element is open", press("/", { ctrlKey: true }), { ...calm, dialogOpen: true }, null],
    ["Escape while a dialog element is open", press("Escape"), { ...calm, dialogOpen: true, sidebarOpen: true }, null],
    [
      "Ctrl+/ over a chat dialog, to close the list",
      press("/", { ctrlKey: true }),
      { ...calm, modalOpen: true },
      "toggleShortcuts",
    ],
    ["Ctrl+K over a chat dialog", press("k", { ctrlKey: true }), { ...calm, modalOpen: true }, null],
    ["a letter over a chat dialog", press("a"), { ...calm, modalOpen: true }, null],
    ["Escape over a chat dialog", press("Escape"), { ...calm, modalOpen: true, sidebarOpen: true }, null],
    ["a key whose default was prevented", press("a", { defaultPrevented: true }), calm, null],
    ["a key during composition", press("a", { isComposing: true }), calm, null],
  ] as const)("%s", (_name, event, context, action) => {
    expect(shortcutAction(event, context)).toBe(action);
  });
});

describe("page state", () => {
  it("knows fields that take typing and open modal dialogs", () => {
    document.body.innerHTML = `<input id="i"><button id="b"></button><div id="e" contenteditable="true"></div><select id="s"></select>`;
    expect(["i", "b", "e", "s"].map((id) => isTypingTarget(document.getElementById(id)))).toEqual([
      true,
      false,
      true,
      true,
    ]);
    expect([dialogElementOpen(), chatModalOpen()]).toEqual([false, false]);
    document.body.innerHTML = `<div class="vn-modal" role="dialog" aria-modal="true"></div><dialog></dialog>`;
    expect([dialogElementOpen(), chatModalOpen()]).toEqual([false, true]);
    document.body.innerHTML = `<dialog open></dialog>`;
    expect([dialogElementOpen(), chatModalOpen()]).toEqual([true, false]);
    document.body.innerHTML = "";
  });
});
