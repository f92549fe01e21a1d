// Test helpers: jsdom's document is always visible, so tests drive the visibility state themselves.

let state: DocumentVisibilityState = "visible";

export function installVisibility(initial: DocumentVisibilityState = "visible"): void {
  state = initial;
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => state });
}

export function setVisibility(next: DocumentVisibilityState): void {
  state = next;
  document.dispatchEvent(new Event("visibilitychange"));
}

export function removeVisibility(): void {
  delete (document as unknown as { visibilityState?: unknown }).visibilityState;
}
