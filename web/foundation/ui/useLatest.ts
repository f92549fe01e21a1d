import { useInsertionEffect, useRef } from "react";

/**
 * The value of the last committed render, for handlers and effects that must not be re-created when it changes.
 * It is updated before any layout effect runs, so every effect of the same commit already reads the new value.
 */
export function useLatest<T>(value: T): { readonly current: T } {
  const latest = useRef(value);
  useInsertionEffect(() => {
    latest.current = value;
  });
  return latest;
}
