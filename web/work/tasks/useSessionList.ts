import { useCallback, useEffect, useRef, useState } from "react";
import { appendPage, firstPage, readSessionPage, type SessionItem } from "./sessionRecords";
import type { TasksPanelApi } from "./tasksPanelApi";
import type { SessionFilter } from "./tasksTexts";

export type SessionList = {
  readonly filtro: SessionFilter;
  /** Null while the first page of the filter has not come. */
  readonly sessoes: readonly SessionItem[] | null;
  readonly nextCursor: string | null;
  readonly loading: boolean;
  readonly failed: boolean;
  readonly selectFilter: (filtro: SessionFilter) => void;
  readonly reload: () => void;
  readonly loadMore: () => void;
  /** Shows the shared failure note (the audit's failures use it too). */
  readonly fail: () => void;
};

/** The dialog's pages of sessions: the first page of a filter replaces the list, later pages are appended. */
export function useSessionList(api: TasksPanelApi): SessionList {
  const [filtro, setFiltro] = useState<SessionFilter>("todas");
  const [sessoes, setSessoes] = useState<readonly SessionItem[] | null>(null);
  const [nextCursor, setNextCursor] = useState<string | null>(null);
  const [loading, setLoading] = useState(false);
  const [failed, setFailed] = useState(false);
  // Numbers the requests: only the latest one's answer is shown; -1 once the dialog has closed.
  const request = useRef(0);
  const shownFilter = useRef<SessionFilter>("todas");
  const sessions = api.work?.sessions;

  const load = useCallback(
    (forFilter: SessionFilter, cursor: string | null) => {
      if (request.current < 0) return;
      const number = ++request.current;
      if (!sessions) {
        setSessoes((shown) => shown ?? []);
        return;
      }
      setLoading(true);
      setFailed(false);
      sessions(cursor === null ? { filtro: forFilter } : { filtro: forFilter, cursor }).then(
        (answer) => {
          if (request.current !== number) return;
          const page = readSessionPage(answer);
          setSessoes((shown) =>
            cursor === null || shown === null ? firstPage(page.sessoes) : appendPage(shown, page.sessoes),
          );
          setNextCursor(page.nextCursor);
          setLoading(false);
        },
        () => {
          if (request.current !== number) return;
          setFailed(true);
          setLoading(false);
        },
      );
    },
    [sessions],
  );

  useEffect(() => {
    request.current = 0;
    // The first page loads when the dialog opens.
    load(shownFilter.current, null);
    return () => {
      request.current = -1;
    };
  }, [load]);

  const selectFilter = useCallback(
    (next: SessionFilter) => {
      shownFilter.current = next;
      setFiltro(next);
      setSessoes(null);
      setNextCursor(null);
      load(next, null);
    },
    [load],
  );

  const reload = useCallback(() => load(filtro, null), [load, filtro]);
  const loadMore = useCallback(() => {
    if (nextCursor !== null && !loading) load(filtro, nextCursor);
  }, [load, filtro, nextCursor, loading]);
  const fail = useCallback(() => setFailed(true), []);

  return { filtro, sessoes, nextCursor, loading, failed, selectFilter, reload, loadMore, fail };
}
