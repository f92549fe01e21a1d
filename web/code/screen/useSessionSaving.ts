// Saves a session screen's transcript every half second while it changes, when the page is hidden and on leaving.
import { useEffect, type RefObject } from "react";
import type { AgentMessage } from "../agentTypes";
import { saveCodeSession, type CodeItem } from "../codeSessions";

const saveEveryMs = 500;

export interface SavedParts {
  itemsRef: RefObject<CodeItem[]>;
  messagesRef: RefObject<AgentMessage[]>;
  /** Set by every change of the items, cleared by a save. */
  dirtyRef: RefObject<boolean>;
}

export function useSessionSaving(sessionKey: string | null, { itemsRef, messagesRef, dirtyRef }: SavedParts): void {
  useEffect(() => {
    if (sessionKey === null) return;
    const save = (always: boolean) => {
      if ((!always && !dirtyRef.current) || itemsRef.current.length === 0) return;
      dirtyRef.current = false;
      saveCodeSession(sessionKey, itemsRef.current, messagesRef.current);
    };
    const timer = setInterval(() => save(false), saveEveryMs);
    const onHide = () => save(true);
    window.addEventListener("pagehide", onHide);
    return () => {
      clearInterval(timer);
      window.removeEventListener("pagehide", onHide);
      save(true);
    };
  }, [dirtyRef, itemsRef, messagesRef, sessionKey]);
}
