/** Shared with the chat sidebar, which keeps its own collapsed state under the same key. */
export const railCollapsedKey = "vn-sidebar-collapsed";

export function readRailCollapsed(): boolean {
  try {
    return window.localStorage.getItem(railCollapsedKey) === "1";
  } catch {
    return false;
  }
}

export function saveRailCollapsed(collapsed: boolean): void {
  try {
    window.localStorage.setItem(railCollapsedKey, collapsed ? "1" : "0");
  } catch {
    // The choice holds for this mount only.
  }
}
