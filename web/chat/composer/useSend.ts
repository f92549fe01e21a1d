import { useEffect, useRef, useState, type RefObject } from "react";
import { useLatest } from "../../foundation";
import { errorMessage, type Attachment } from "../records";
import { imageWithAttachmentsText, sendFailedText } from "./composerTexts";
import { writeDraft } from "./drafts";
import { hasFinePointer } from "./finePointer";

function isPromiseLike(value: unknown): value is PromiseLike<unknown> {
  return typeof value === "object" && value !== null && typeof (value as { then?: unknown }).then === "function";
}

type Options = {
  /** Chat mode returns nothing (the composer clears at once); work mode returns the task request's promise. */
  onSend: (text: string, attachments: Attachment[]) => unknown;
  text: string;
  attachments: Attachment[];
  uploading: boolean;
  imageMode: boolean;
  draftKey: string;
  setText: (update: (current: string) => string) => void;
  setError: (error: string | null) => void;
  removeAttachments: (ids: Set<string>) => void;
  inputElement: RefObject<HTMLTextAreaElement | null>;
};

/**
 * Sending: the draft is cleared first and put back when a work request fails; while a request runs the field is
 * locked and a second send does nothing; what was sent leaves the field, unless a conversation switch brought
 * another text meanwhile.
 */
export function useSend({
  onSend,
  text,
  attachments,
  uploading,
  imageMode,
  draftKey,
  setText,
  setError,
  removeAttachments,
  inputElement,
}: Options) {
  const [sending, setSending] = useState(false);
  const sendingRef = useRef(false);
  const mounted = useRef(true);
  const keyRef = useLatest(draftKey);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const finishSend = (sentText: string, sent: readonly Attachment[]) => {
    removeAttachments(new Set(sent.map((attachment) => attachment.id)));
    // A switch meanwhile brought another conversation's draft: that text stays.
    setText((current) => (current === sentText ? "" : current));
    setError(null);
    if (hasFinePointer()) inputElement.current?.focus();
  };

  const send = () => {
    if (sendingRef.current) return;
    const trimmed = text.trim();
    if ((trimmed === "" && attachments.length === 0) || uploading) return;
    if (imageMode && attachments.length > 0) {
      setError(imageWithAttachmentsText);
      return;
    }
    const sentKey = draftKey;
    const sentText = text;
    const sent = attachments;
    writeDraft(sentKey, "");
    let result: unknown;
    try {
      result = onSend(trimmed, sent);
    } catch (failure) {
      result = Promise.reject(failure as Error);
    }
    if (!isPromiseLike(result)) {
      finishSend(sentText, sent);
      return;
    }
    sendingRef.current = true;
    setSending(true);
    Promise.resolve(result)
      .then(
        () => {
          if (mounted.current) finishSend(sentText, sent);
        },
        (failure: unknown) => {
          writeDraft(sentKey, sentText);
          if (mounted.current && keyRef.current === sentKey) setError(errorMessage(failure) || sendFailedText);
        },
      )
      .finally(() => {
        sendingRef.current = false;
        if (mounted.current) setSending(false);
      });
  };

  return { send, sending };
}
