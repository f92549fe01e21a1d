import { vi } from "vitest";

export type LinkClick = { readonly href: string; readonly download: string; readonly attached: boolean };

/**
 * Watches link downloads: the blobs given object URLs, the links clicked (their address, the name they save
 * under and whether they were in the document) and the URLs released (the test run restores the spies).
 */
export function watchLinkDownloads() {
  let made = 0;
  const blobs: Blob[] = [];
  const clicks: LinkClick[] = [];
  vi.spyOn(URL, "createObjectURL").mockImplementation((blob) => {
    blobs.push(blob as Blob);
    return `blob:descarga-${++made}`;
  });
  const revoke = vi.spyOn(URL, "revokeObjectURL").mockImplementation(() => undefined);
  vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
    clicks.push({ href: this.href, download: this.download, attached: this.isConnected });
  });
  return { blobs, clicks, revoke };
}
