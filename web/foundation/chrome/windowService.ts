import { invoke, listen, type Unlisten } from "../bridge";

// The framework's window service, always on the page's own window. Each rejects with the shell's plain string (or,
// outside the shell, with the bridge's own text).

export type WindowAction = "minimize" | "toggle_maximize" | "close" | "start_dragging";

/** The window's resized event, as the shell emits it. */
export const windowResizedEvent = "window://resized";

export function runWindowAction(action: WindowAction): Promise<void> {
  return invoke(`plugin:window|${action}`, {}).then(() => undefined);
}

export async function isWindowFullscreen(): Promise<boolean> {
  return (await invoke("plugin:window|is_fullscreen", {})) === true;
}

export function onWindowResized(handler: () => void): Promise<Unlisten> {
  return listen(windowResizedEvent, () => handler());
}
