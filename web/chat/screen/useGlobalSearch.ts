import { useEffect, useRef, useState } from "react";
import { readSearchHits, type SearchHits } from "./readRecords";
import { useLatest } from "../../foundation";

export const searchDelayMs = 250;
export const minimumQuery = 2;

export type GlobalSearchState = {
  /** The trimmed query is long enough to search. */
  searchable: boolean;
  searching: boolean;
  /** The latest answer and the query it answers; null before the first. */
  answer: { query: string; hits: SearchHits } | null;
};

/**
 * Searches every conversation 250 ms after the query last changed. Only the answer to the newest request is
 * kept; a failure keeps what was shown.
 */
export function useGlobalSearch(query: string, search: (text: string) => Promise<unknown>): GlobalSearchState {
  const trimmed = query.trim();
  const searchable = trimmed.length >= minimumQuery;
  const [answer, setAnswer] = useState<GlobalSearchState["answer"]>(null);
  const [searching, setSearching] = useState(false);
  const latest = useRef(0);
  const searchRef = useLatest(search);

  useEffect(() => {
    const number = ++latest.current;
    if (!searchable) {
      // eslint-disable-next-line react-hooks/set-state-in-effect -- a query too short to search clears the running search
      setSearching(false);
      return;
    }
    setSearching(true);
    const timer = setTimeout(() => {
      searchRef.current(trimmed).then(
        (value) => {
          if (latest.current !== number) return;
          setAnswer({ query: trimmed, hits: readSearchHits(value) });
          setSearching(false);
        },
        () => {
          if (latest.current === number) setSearching(false);
        },
      );
    }, searchDelayMs);
    return () => clearTimeout(timer);
  }, [trimmed, searchable, searchRef]);

  // Nothing answers once the dialog has gone.
  useEffect(
    () => () => {
      latest.current = -1;
    },
    [],
  );

  return { searchable, searching, answer };
}
