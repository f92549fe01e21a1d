// The browser reads the blob after the click has been handled; the URL is released well after that.
const URL_LIFE_MS = 30_000;

/** Saves a blob from a plain page: a link named after the file, its object URL released a while after. */
export function saveThroughLink(blob: Blob, name: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  link.rel = "noopener";
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), URL_LIFE_MS);
}
