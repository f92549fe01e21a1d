import { useEffect, useRef } from "react";
import type { Message } from "../records";
import { useChatStore } from "../store/useChatStore";
import type { ChatStream } from "../useChatStream";
import { readConversation } from "./readRecords";
import { useLatest } from "../../foundation";

export const flashMs = 2200;
const messageAnchor = "#msg-";
const maxLookFrames = 600;

/** The "#" part of an app route, or the empty text. */
export function routeHash(path: string): string {
  const at = path.indexOf("#");
  return at < 0 ? "" : path.slice(at);
}

/**
 * Puts the conversation that the route opened into the store (or empties the store without one), follows a reply
 * still being written, and, for a route ending in "#msg-" and a message id, scrolls to that message and flashes it.
 * The route's "#" part is the app route's own (the window's address never changes).
 */
export function useOpenConversation(
  initialConversation: unknown,
  initialMessages: unknown,
  resumeIfStreaming: ChatStream["resumeIfStreaming"],
  pathname: string,
): void {
  const latest = useLatest({ initialMessages, resumeIfStreaming, pathname });

  // The conversation last put into the store: an effect run again for the same one (React's development checks)
  // must not restart a reply that is already being followed.
  const applied = useRef<{ conversation: unknown } | null>(null);

  useEffect(() => {
    const conversation = readConversation(initialConversation);
    if (applied.current === null || applied.current.conversation !== initialConversation) {
      applied.current = { conversation: initialConversation };
      const store = useChatStore.getState();
      if (!conversation) {
        store.reset();
      } else {
        const given = latest.current.initialMessages;
        const messages = Array.isArray(given) ? (given as Message[]) : [];
        store.setThread(conversation.id, messages);
        if (Array.isArray(given)) void latest.current.resumeIfStreaming(messages).catch(() => undefined);
      }
    }
    if (!conversation) return;

    const hash = routeHash(latest.current.pathname);
    if (!hash.startsWith(messageAnchor)) return;
    let flashed: HTMLElement | null = null;
    let timer: ReturnType<typeof setTimeout> | undefined;
    let frame = 0;
    let looked = 0;
    // A long thread mounts its older messages over a few frames, so the message is looked for until it is there.
    const look = () => {
      flashed = document.getElementById(hash.slice(1));
      if (!flashed) {
        if (++looked < maxLookFrames) frame = requestAnimationFrame(look);
        return;
      }
      flashed.scrollIntoView({ block: "center" });
      flashed.classList.add("vn-flash");
      timer = setTimeout(() => flashed?.classList.remove("vn-flash"), flashMs);
    };
    frame = requestAnimationFrame(look);
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
      flashed?.classList.remove("vn-flash");
    };
  }, [initialConversation, latest]);
}
