import type { Platform } from "../foundation";

/** How long a copy button shows its check mark. */
export const copiedMs = 1500;

/**
 * Writes a text to the clipboard: the platform's where there is one, else the browser's (model text also shows
 * outside the chat's providers). Rejects where neither can.
 */
export async function writeClipboard(platform: Platform | null, text: string): Promise<void> {
  if (platform) return platform.copyText(text);
  // eslint-disable-next-line @typescript-eslint/no-unnecessary-condition -- absent outside a secure context
  if (!navigator.clipboard) throw new Error("clipboard");
  return navigator.clipboard.writeText(text);
}
