import {
  useCallback,
  useId,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type KeyboardEvent,
  type RefObject,
} from "react";
import { returnFocus, returnFocusAfterPress, type FocusTarget } from "./focusReturn";
import { menuKeyAction } from "./menuKeys";
import { useClickOutside, type OutsideReason } from "./useClickOutside";
import { useLatest } from "./useLatest";

const itemSelector = '[role="menuitem"], [role="menuitemradio"], [role="menuitemcheckbox"]';

function menuItems(menu: HTMLElement | null): HTMLElement[] {
  if (!menu) return [];
  return Array.from(menu.querySelectorAll<HTMLElement>(itemSelector)).filter(
    (item) => !(item as HTMLButtonElement).disabled,
  );
}

/** The item a menu opens on: the chosen one of its choices, else its first. */
function openingItem(items: readonly HTMLElement[]): HTMLElement | undefined {
  const chosen = items.find(
    (item) => item.getAttribute("role") === "menuitemradio" && item.getAttribute("aria-checked") === "true",
  );
  return chosen ?? items[0];
}

type Ref<V> = RefObject<V | null | undefined>;

// Read as the menu closes: the trigger and the owner's fallback of that moment.
function focusBackOnTrigger(trigger: Ref<HTMLElement>, fallback: Ref<() => FocusTarget>): void {
  returnFocus(trigger.current, () => fallback.current?.());
}

function focusBackAfterPress(
  menu: Ref<HTMLElement>,
  trigger: Ref<HTMLElement>,
  fallback: Ref<() => FocusTarget>,
): void {
  returnFocusAfterPress(menu.current, trigger.current, () => fallback.current?.());
}

export type MenuOptions = {
  /** A menu its owner mounts already open, such as a context menu: it starts open and `onClose` unmounts it. */
  initiallyOpen?: boolean;
  /** Called each time the menu closes, after its own state. */
  onClose?: () => void;
  /** Presses inside elements matching this selector do not close the menu. */
  ignoreOutside?: string;
  /** The owner's own trigger, for a menu mounted only while open beside a trigger that stays. */
  triggerRef?: RefObject<HTMLButtonElement | null>;
  /** Where the focus goes when the menu closes and its trigger is no longer in the page. */
  fallbackFocus?: () => FocusTarget;
};

export type Menu<T extends HTMLElement> = {
  open: boolean;
  openMenu: () => void;
  toggle: () => void;
  /** Closes and leaves the focus where it is. */
  close: () => void;
  /** Closes and gives the focus back to the trigger. */
  closeToTrigger: () => void;
  /** What an item does when chosen: closes with the focus back on the trigger, then runs `action`. */
  choose: (action: () => void) => void;
  triggerRef: RefObject<HTMLButtonElement | null>;
  menuRef: RefObject<T | null>;
  /** For a button that opens the menu: its state, and the arrows open the menu too. */
  triggerProps: {
    ref: RefObject<HTMLButtonElement | null>;
    "aria-haspopup": "menu";
    "aria-expanded": boolean;
    "aria-controls": string | undefined;
    onClick: () => void;
    onKeyDown: (event: KeyboardEvent<HTMLButtonElement>) => void;
  };
  /** For the element with role "menu": its id and keys. */
  menuProps: {
    ref: RefObject<T | null>;
    id: string;
    role: "menu";
    onKeyDown: (event: KeyboardEvent<HTMLElement>) => void;
  };
};

/**
 * A menu's behaviour: open and closed, the focus on its chosen or first item when it opens, the arrows, Home and
 * End moving round its items, Escape, Tab and a choice closing it with the focus back on the trigger, and a press
 * outside the trigger and the menu closing it where the press put the focus (back on the trigger when nowhere).
 * A trigger gone from the page passes the focus to `fallbackFocus`, else to the screen's home of the focus.
 */
export function useMenu<T extends HTMLElement = HTMLDivElement>(options: MenuOptions = {}): Menu<T> {
  const { initiallyOpen = false, ignoreOutside } = options;
  const [open, setOpen] = useState(initiallyOpen);
  const ownTrigger = useRef<HTMLButtonElement>(null);
  const triggerRef = options.triggerRef ?? ownTrigger;
  const menuRef = useRef<T>(null);
  const menuId = useId();
  const onCloseRef = useLatest(options.onClose);
  const fallbackRef = useLatest(options.fallbackFocus);

  const close = useCallback(() => {
    setOpen(false);
    onCloseRef.current?.();
  }, [onCloseRef]);
  const closeToTrigger = useCallback(() => {
    close();
    focusBackOnTrigger(triggerRef, fallbackRef);
  }, [close, triggerRef, fallbackRef]);
  const choose = useCallback(
    (action: () => void) => {
      closeToTrigger();
      action();
    },
    [closeToTrigger],
  );
  const openMenu = useCallback(() => setOpen(true), []);
  const toggle = useCallback(() => {
    if (open) close();
    else setOpen(true);
  }, [open, close]);

  useLayoutEffect(() => {
    if (open) openingItem(menuItems(menuRef.current))?.focus({ preventScroll: true });
  }, [open]);

  // Escape from outside the menu's own keys gives the focus back only when it was in the menu or went nowhere.
  const onOutside = useCallback(
    (reason: OutsideReason) => {
      const focused = document.activeElement;
      const inMenu = focused === null || focused === document.body || menuRef.current?.contains(focused) === true;
      if (reason === "escape" && inMenu) {
        closeToTrigger();
        return;
      }
      close();
      if (reason === "press") focusBackAfterPress(menuRef, triggerRef, fallbackRef);
    },
    [close, closeToTrigger, triggerRef, fallbackRef],
  );
  const inside = useMemo(() => [triggerRef, menuRef] as const, [triggerRef]);
  useClickOutside(open, onOutside, inside, ignoreOutside);

  const onMenuKeyDown = useCallback(
    (event: KeyboardEvent<HTMLElement>) => {
      const items = menuItems(menuRef.current);
      const current = items.findIndex((item) => item === document.activeElement);
      const action = menuKeyAction(event.key, current, items.length);
      if (action.kind === "none") return;
      if (action.kind === "focus") {
        event.preventDefault();
        items[action.index]?.focus();
        return;
      }
      if (action.preventDefault) {
        event.preventDefault();
        event.stopPropagation();
      }
      if (action.toTrigger) closeToTrigger();
      else close();
    },
    [close, closeToTrigger],
  );

  const onTriggerKeyDown = useCallback(
    (event: KeyboardEvent<HTMLButtonElement>) => {
      if (!open && (event.key === "ArrowDown" || event.key === "ArrowUp")) {
        event.preventDefault();
        setOpen(true);
      }
    },
    [open],
  );

  return {
    open,
    openMenu,
    toggle,
    close,
    closeToTrigger,
    choose,
    triggerRef,
    menuRef,
    triggerProps: {
      ref: triggerRef,
      "aria-haspopup": "menu",
      "aria-expanded": open,
      "aria-controls": open ? menuId : undefined,
      onClick: toggle,
      onKeyDown: onTriggerKeyDown,
    },
    menuProps: { ref: menuRef, id: menuId, role: "menu", onKeyDown: onMenuKeyDown },
  };
}
