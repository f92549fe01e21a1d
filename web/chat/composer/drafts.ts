// Unsent text per conversation, in local storage. Storage failures cost the draft, never the text on screen.

export const draftPrefix = "vn-draft-";

/** The draft key of a conversation: its id, or "nova" for a new conversation. */
export function draftKeyOf(conversationId: string | null | undefined): string {
  return conversationId ? conversationId : "nova";
}

export function readDraft(key: string): string {
  try {
    return localStorage.getItem(draftPrefix + key) ?? "";
  } catch {
    return "";
  }
}

/** Stores a non-empty text; an empty one removes the entry. */
export function writeDraft(key: string, text: string): void {
  try {
    if (text === "") localStorage.removeItem(draftPrefix + key);
    else localStorage.setItem(draftPrefix + key, text);
  } catch {
    // Storage full or refused: the text stays in the composer.
  }
}
