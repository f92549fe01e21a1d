import { useLayoutEffect, useRef } from "react";
import { readDraft, writeDraft } from "./drafts";

/**
 * Keeps the composer's text as the draft of its conversation. On a switch the composer shows the new
 * conversation's stored draft (none: an empty field); the text on screen is already stored under the old key and
 * is never written over the new conversation's draft.
 */
export function useDraft(draftKey: string, text: string, setText: (text: string) => void): void {
  const ownerRef = useRef<string | null>(null);
  const seenRef = useRef(text);

  useLayoutEffect(() => {
    if (ownerRef.current === draftKey) return;
    ownerRef.current = draftKey;
    setText(readDraft(draftKey));
  }, [draftKey, setText]);

  useLayoutEffect(() => {
    const owner = ownerRef.current;
    if (owner === null || text === seenRef.current) return;
    seenRef.current = text;
    writeDraft(owner, text);
  }, [text]);
}
