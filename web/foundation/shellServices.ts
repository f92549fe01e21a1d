import { invoke } from "./bridge";

// Thin wrappers over the framework services the foundation uses. Each rejects with the shell's plain string, or
// outside the shell with the bridge's own text.

export function setAppTheme(theme: "light" | "dark" | null): Promise<void> {
  return invoke("plugin:app|set_app_theme", { theme }).then(() => undefined);
}

export function syncWindowChrome(): Promise<void> {
  return invoke("sync_window_chrome", {}).then(() => undefined);
}

/** The native save dialog; answers the chosen path, or null when the user cancels. */
export async function saveDialog(defaultPath: string): Promise<string | null> {
  const chosen = await invoke("plugin:dialog|save", { options: { defaultPath } });
  return typeof chosen === "string" && chosen !== "" ? chosen : null;
}

/** Writes the whole file through the framework's file service (bytes travel as Base64). */
export function writeFile(path: string, bytes: Uint8Array): Promise<void> {
  return invoke("plugin:fs|write_file", { path, data: bytesToBase64(bytes) }).then(() => undefined);
}

/** Opens a URL in the system browser (or mail program) through the framework's opener. */
export function openUrl(url: string): Promise<void> {
  return invoke("plugin:opener|open_url", { url }).then(() => undefined);
}

export function bytesToBase64(bytes: Uint8Array): string {
  let binary = "";
  // Chunks keep String.fromCharCode's argument list small for large files.
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary);
}
