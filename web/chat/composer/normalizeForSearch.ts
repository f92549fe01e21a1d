/** The chat's one normaliser for client-side search: decomposed, without diacritics, in lower case. */
export function normalizeForSearch(text: string): string {
  // The combining diacritical marks that NFD splits off Latin letters; other scripts' marks carry meaning.
  return text
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase();
}
