import { useCallback, useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";
import { catchLostFocus, type FocusTarget } from "./focusReturn";
import { useLatest } from "./useLatest";
import { useOwnEscape } from "./useOwnEscape";

// Typing is what confirms where the confirmation has a field ("Escreve APAGAR"): the focus goes there.
const fieldSelector = 'input:not([type="hidden"]):not([disabled]), textarea:not([disabled])';

export type InlineConfirmOptions = {
  /** Where the focus goes when the confirmation hides and the control that asked did not come back. */
  fallbackFocus?: () => FocusTarget;
};

export type InlineConfirm<K> = {
  /** What waits for its confirmation (the key the asking control gave), or null. */
  asking: K | null;
  /** Shows the confirmation of `key`; the focus moves into it as it shows. */
  ask: (key: K) => void;
  /**
   * Hides the confirmation (its "Cancelar", Escape in it, or once the confirmed action is done), or only the one
   * of `key` when given: the focus goes back to the control that asked once that shows again, else to
   * `fallbackFocus`.
   */
  dismiss: (key?: K) => void;
  /** The ref of the control that asks for `key`. */
  askerRef: (key: K) => (element: HTMLElement | null) => void;
  /** For the element around the confirmation: it holds the focus as it shows, and Escape in it dismisses it. */
  confirmProps: {
    ref: (element: HTMLElement | null) => void;
    tabIndex: -1;
    onKeyDown: (event: KeyboardEvent<HTMLElement>) => void;
  };
};

/**
 * A confirmation shown in place of the control that asks for it (a "Apagar…" that becomes "Apagar tudo" and
 * "Cancelar"): the focus moves into it as it shows (to its first field, else the confirmation itself, never
 * straight onto the control that deletes), unless it took the focus already; Escape in it or its cancel hides it,
 * the focus back on the asking control. Its Escape goes no further, so a dialog around it stays open.
 */
export function useInlineConfirm<K = true>(options: InlineConfirmOptions = {}): InlineConfirm<K> {
  const [asking, setAsking] = useState<K | null>(null);
  const askers = useRef(new Map<K, HTMLElement>());
  const region = useRef<HTMLElement | null>(null);
  const fallbackRef = useLatest(options.fallbackFocus);
  const askingRef = useLatest(asking);

  const ask = useCallback((key: K) => setAsking(() => key), []);
  const dismiss = useCallback(
    (only?: K) => {
      const key = askingRef.current;
      if (key === null || (only !== undefined && only !== key)) return;
      setAsking(null);
      catchLostFocus(() => [askers.current.get(key), fallbackRef.current?.()]);
    },
    [askingRef, fallbackRef],
  );

  useLayoutEffect(() => {
    const element = region.current;
    if (asking === null || !element || element.contains(document.activeElement)) return;
    const field = element.querySelector<HTMLElement>(fieldSelector);
    (field ?? element).focus({ preventScroll: true });
  }, [asking]);

  const askerRef = useCallback(
    (key: K) => (element: HTMLElement | null) => {
      if (element) askers.current.set(key, element);
      else askers.current.delete(key);
    },
    [],
  );

  const onKeyDown = useOwnEscape(dismiss);

  const setRegion = useCallback((element: HTMLElement | null) => {
    region.current = element;
  }, []);

  return {
    asking,
    ask,
    dismiss,
    askerRef,
    confirmProps: { ref: setRegion, tabIndex: -1, onKeyDown },
  };
}
