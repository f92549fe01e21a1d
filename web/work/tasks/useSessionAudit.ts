import { useCallback, useEffect, useRef, useState } from "react";
import type { AuditEntry } from "../records";
import type { TasksPanelApi } from "./tasksPanelApi";

export type ShownAudit = {
  readonly id: string;
  /** Null while it loads. */
  readonly entradas: readonly AuditEntry[] | null;
};

export type SessionAudit = {
  readonly shown: ShownAudit | null;
  /** Null when the service keeps no audit. */
  readonly toggle: ((sessionId: string) => void) | null;
};

/** The one session whose audit log is open under its item; asking for the open one closes it. */
export function useSessionAudit(api: TasksPanelApi, onFailure: () => void): SessionAudit {
  const [shown, setShown] = useState<ShownAudit | null>(null);
  // Numbers the requests, so that an answer for a log closed or replaced meanwhile is dropped; -1 once closed.
  const request = useRef(0);
  // The toggle stays the same function while logs open and close, so that the rows need not draw again.
  const shownId = useRef<string | null>(null);
  const audit = api.work?.audit;

  useEffect(() => {
    request.current = 0;
    return () => {
      request.current = -1;
    };
  }, []);

  const toggle = useCallback(
    (sessionId: string) => {
      if (!audit || request.current < 0) return;
      const number = ++request.current;
      if (shownId.current === sessionId) {
        shownId.current = null;
        setShown(null);
        return;
      }
      shownId.current = sessionId;
      setShown({ id: sessionId, entradas: null });
      audit(sessionId).then(
        (entradas) => {
          if (request.current !== number) return;
          setShown({ id: sessionId, entradas: Array.isArray(entradas) ? (entradas as AuditEntry[]) : [] });
        },
        () => {
          if (request.current !== number) return;
          shownId.current = null;
          setShown(null);
          onFailure();
        },
      );
    },
    [audit, onFailure],
  );

  return { shown, toggle: audit ? toggle : null };
}
