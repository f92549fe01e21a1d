import { useCallback, type KeyboardEvent } from "react";

/**
 * A popup's keydown handler that answers Escape with `action` and keeps the key there: a dialog or panel around
 * the popup does not close as well.
 */
export function useOwnEscape(action: () => void): (event: KeyboardEvent<HTMLElement>) => void {
  return useCallback(
    (event: KeyboardEvent<HTMLElement>) => {
      if (event.key !== "Escape") return;
      event.preventDefault();
      event.stopPropagation();
      action();
    },
    [action],
  );
}
