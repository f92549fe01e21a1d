// The sidebar's options buttons, one per conversation row and group head, each marked with the key of what it
// belongs to: a press on one toggles or switches menus instead of dismissing, and a menu that closes finds its
// row's button again even when the row was drawn anew elsewhere (a conversation pinned moves to "Fixadas").

/** Marks the sidebar's options buttons. */
export const optionsButtonSelector = "[data-sidebar-options]";

/** The key of a group's options button; a conversation's is its id. */
export const groupOptionsKey = (groupId: string): string => `grupo:${groupId}`;

/** The options button with `key` in the page, if any. */
export function optionsButton(key: string): HTMLElement | null {
  const buttons = document.querySelectorAll<HTMLElement>(optionsButtonSelector);
  return Array.from(buttons).find((button) => button.dataset.sidebarOptions === key) ?? null;
}
