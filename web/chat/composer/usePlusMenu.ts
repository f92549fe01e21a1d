import { useCallback, useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";

function menuButtons(menu: HTMLElement): HTMLElement[] {
  return Array.from(menu.querySelectorAll<HTMLElement>("button:not([disabled])"));
}

/**
 * The "+" menu: opens with its first button focused; the arrows move round its buttons; a press outside it and
 * its button, or Escape (the focus going back to "+"), closes it; so does the slot that fills it going away.
 */
export function usePlusMenu(available: boolean) {
  const [open, setOpen] = useState(false);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const menuRef = useRef<HTMLDivElement>(null);

  const close = useCallback(() => setOpen(false), []);
  const toggle = useCallback(() => setOpen((was) => !was), []);

  useEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect -- the menu closes when the slot that fills it goes away
    if (!available) setOpen(false);
  }, [available]);

  useLayoutEffect(() => {
    if (open && menuRef.current) menuButtons(menuRef.current)[0]?.focus();
  }, [open]);

  useEffect(() => {
    if (!open) return;
    const onMouseDown = (event: MouseEvent) => {
      const target = event.target;
      if (!(target instanceof Node)) return;
      if (menuRef.current?.contains(target) || buttonRef.current?.contains(target)) return;
      setOpen(false);
    };
    const onKeyDown = (event: globalThis.KeyboardEvent) => {
      if (event.key !== "Escape") return;
      setOpen(false);
      buttonRef.current?.focus();
    };
    document.addEventListener("mousedown", onMouseDown);
    document.addEventListener("keydown", onKeyDown);
    return () => {
      document.removeEventListener("mousedown", onMouseDown);
      document.removeEventListener("keydown", onKeyDown);
    };
  }, [open]);

  const onMenuKeyDown = useCallback((event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== "ArrowDown" && event.key !== "ArrowUp") return;
    const menu = menuRef.current;
    if (!menu) return;
    const buttons = menuButtons(menu);
    if (buttons.length === 0) return;
    event.preventDefault();
    const current = buttons.findIndex((button) => button === document.activeElement);
    const step = event.key === "ArrowDown" ? 1 : -1;
    const next = current < 0 ? (step > 0 ? 0 : buttons.length - 1) : (current + step + buttons.length) % buttons.length;
    buttons[next]?.focus();
  }, []);

  return { open, toggle, close, buttonRef, menuRef, onMenuKeyDown };
}
