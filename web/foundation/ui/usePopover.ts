import {
  useCallback,
  useId,
  useLayoutEffect,
  useMemo,
  useRef,
  type FocusEvent,
  type KeyboardEvent,
  type RefObject,
} from "react";
import { focusableElements } from "./focusableElements";
import { focusIsFree, returnFocus, returnFocusAfterPress, type FocusTarget } from "./focusReturn";
import { useClickOutside, type OutsideReason } from "./useClickOutside";
import { useLatest } from "./useLatest";
import { useOwnEscape } from "./useOwnEscape";

export type PopoverOptions = {
  open: boolean;
  /** Closes it: the owner clears its open state. */
  onClose: () => void;
  /** Where the focus goes when the popover closes and its trigger is no longer in the page. */
  fallbackFocus?: () => FocusTarget;
  /**
   * What the popover's content is drawn from (a loading state, a link): when it changes with the focus on nothing
   * or on the popover itself (its control was disabled or replaced), the focus moves to its first control, else to
   * the popover.
   */
  content?: unknown;
};

export type Popover<T extends HTMLElement> = {
  /** Closes and gives the focus back to the trigger. */
  closeToTrigger: () => void;
  triggerProps: {
    ref: RefObject<HTMLButtonElement | null>;
    "aria-haspopup": "dialog";
    "aria-expanded": boolean;
    "aria-controls": string | undefined;
  };
  /** For the element with role "dialog": its id, its keys and its place in the focus order. */
  popoverProps: {
    ref: RefObject<T | null>;
    id: string;
    role: "dialog";
    tabIndex: -1;
    onKeyDown: (event: KeyboardEvent<HTMLElement>) => void;
    onBlur: (event: FocusEvent<HTMLElement>) => void;
  };
};

/**
 * A popover's behaviour, next to the button that opens it (not modal): the focus moves inside when it opens (to
 * its first control, else the popover itself); Escape closes it with the focus back on the trigger; a press outside
 * closes it where the press put the focus (back on the trigger when nowhere); the focus leaving it for the page
 * around closes it there.
 */
export function usePopover<T extends HTMLElement = HTMLDivElement>({
  open,
  onClose,
  fallbackFocus,
  content,
}: PopoverOptions): Popover<T> {
  const triggerRef = useRef<HTMLButtonElement>(null);
  const popoverRef = useRef<T>(null);
  const id = useId();
  const closeRef = useLatest(onClose);
  const fallbackRef = useLatest(fallbackFocus);

  const closeToTrigger = useCallback(() => {
    closeRef.current();
    returnFocus(triggerRef.current, () => fallbackRef.current?.());
  }, [closeRef, fallbackRef]);

  useLayoutEffect(() => {
    const popover = popoverRef.current;
    if (!open || !popover) return;
    (focusableElements(popover)[0] ?? popover).focus({ preventScroll: true });
  }, [open]);

  useLayoutEffect(() => {
    const popover = popoverRef.current;
    if (!popover || !(focusIsFree() || document.activeElement === popover)) return;
    (focusableElements(popover)[0] ?? popover).focus({ preventScroll: true });
  }, [content]);

  const onOutside = useCallback(
    (reason: OutsideReason) => {
      const focused = document.activeElement;
      const ours =
        focused === null ||
        focused === document.body ||
        popoverRef.current?.contains(focused) === true ||
        focused === triggerRef.current;
      if (reason === "escape") {
        if (ours) closeToTrigger();
        else closeRef.current();
        return;
      }
      closeRef.current();
      returnFocusAfterPress(popoverRef.current, triggerRef.current, () => fallbackRef.current?.());
    },
    [closeToTrigger, closeRef, fallbackRef],
  );
  const inside = useMemo(() => [triggerRef, popoverRef] as const, []);
  useClickOutside(open, onOutside, inside);

  const onKeyDown = useOwnEscape(closeToTrigger);

  const onBlur = useCallback(
    (event: FocusEvent<HTMLElement>) => {
      const next = event.relatedTarget;
      if (!(next instanceof Node)) return;
      if (popoverRef.current?.contains(next) || triggerRef.current?.contains(next)) return;
      closeRef.current();
    },
    [closeRef],
  );

  return {
    closeToTrigger,
    triggerProps: {
      ref: triggerRef,
      "aria-haspopup": "dialog",
      "aria-expanded": open,
      "aria-controls": open ? id : undefined,
    },
    popoverProps: { ref: popoverRef, id, role: "dialog", tabIndex: -1, onKeyDown, onBlur },
  };
}
