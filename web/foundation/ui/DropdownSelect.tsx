import { Check, ChevronDown } from "lucide-react";
import {
  useCallback,
  useEffectEvent,
  useEffect,
  useId,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type FocusEvent,
  type KeyboardEvent,
  type ReactNode,
} from "react";
import { createPortal } from "react-dom";
import { placeMenu, type MenuPlacement } from "./dropdownPlacement";
import { returnFocus, returnFocusAfterPress } from "./focusReturn";
import { useClickOutside, type OutsideReason } from "./useClickOutside";

export type DropdownOption = {
  value: string;
  label: string;
  description?: string;
  detail?: ReactNode;
};

export type DropdownSelectProps = {
  label: string;
  value: string;
  options: readonly DropdownOption[];
  onChange: (value: string) => void;
  disabled?: boolean;
  preferAbove?: boolean;
  menuClassName?: string;
  triggerContent?: ReactNode;
  /** Its presence switches the menu to footer mode: choosing keeps it open, "Concluído" closes it. */
  footer?: ReactNode;
  summary?: string;
};

function optionElements(menu: HTMLElement): HTMLElement[] {
  return Array.from(menu.querySelectorAll<HTMLElement>('[role="option"]'));
}

/** The shared list-box selector: a trigger button and a menu placed next to it in a portal. */
export function DropdownSelect({
  label,
  value,
  options,
  onChange,
  disabled = false,
  preferAbove = false,
  menuClassName,
  triggerContent,
  footer,
  summary,
}: DropdownSelectProps) {
  const [open, setOpen] = useState(false);
  const [placement, setPlacement] = useState<MenuPlacement | null>(null);
  const [portalTarget, setPortalTarget] = useState<HTMLElement | null>(null);
  const triggerRef = useRef<HTMLButtonElement>(null);
  const menuRef = useRef<HTMLDivElement>(null);
  const menuId = useId();
  const footerMode = footer !== undefined && footer !== null;
  const selected = options.find((option) => option.value === value);

  const openMenu = () => {
    // Inside a modal dialog the menu must live in the dialog, or the dialog's top layer would hide it.
    setPortalTarget(triggerRef.current?.closest("dialog") ?? document.body);
    setOpen(true);
  };

  const closeWithReturn = useCallback(() => {
    setOpen(false);
    returnFocus(triggerRef.current);
  }, []);

  const place = useCallback(() => {
    const trigger = triggerRef.current;
    const menu = menuRef.current;
    if (!trigger || !trigger.isConnected || !menu) return;
    const rect = trigger.getBoundingClientRect();
    setPlacement(
      placeMenu({
        trigger: rect,
        viewport: { width: window.innerWidth, height: window.innerHeight },
        contentHeight: menu.scrollHeight,
        preferAbove,
        footerMode,
      }),
    );
  }, [preferAbove, footerMode]);

  // Only on opening: a new value while open must not move the focus.
  const focusChosen = useEffectEvent(() => {
    place();
    const menu = menuRef.current;
    if (!menu) return;
    const elements = optionElements(menu);
    const index = options.findIndex((option) => option.value === value);
    const target = elements[index] ?? elements[0];
    target?.focus({ preventScroll: true });
    // Not every engine the tests run in lays out, so not every element scrolls.
    if (target && "scrollIntoView" in target) target.scrollIntoView({ block: "nearest" });
  });
  useLayoutEffect(() => {
    if (open) focusChosen();
  }, [open]);

  useEffect(() => {
    if (!open) return;
    window.addEventListener("resize", place);
    window.addEventListener("scroll", place, true);
    const observer = typeof ResizeObserver === "function" ? new ResizeObserver(() => place()) : null;
    if (observer && menuRef.current) observer.observe(menuRef.current);
    return () => {
      window.removeEventListener("resize", place);
      window.removeEventListener("scroll", place, true);
      observer?.disconnect();
    };
  }, [open, place]);

  // Escape belongs to the menu's own keys, which give the focus back to the trigger; here only presses close it,
  // leaving the focus where the press put it, or on the trigger when that was nowhere.
  const closeOnPress = useCallback((reason: OutsideReason) => {
    if (reason !== "press") return;
    setOpen(false);
    returnFocusAfterPress(menuRef.current, triggerRef.current);
  }, []);
  const inside = useMemo(() => [menuRef, triggerRef] as const, []);
  useClickOutside(open, closeOnPress, inside);

  const onTriggerKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      if (!open) openMenu();
    }
  };

  const onMenuKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const menu = menuRef.current;
    if (!menu) return;
    if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      closeWithReturn();
      return;
    }
    const elements = optionElements(menu);
    const target = event.target as Element;
    const onOption = elements.some((element) => element.contains(target));
    // In footer mode the footer's own controls get their keys.
    if (footerMode && !onOption) return;
    if (event.key === " ") return;
    if (event.key === "Tab") {
      if (!footerMode) closeWithReturn();
      return;
    }
    const count = elements.length;
    if (count === 0) return;
    const current = elements.findIndex((element) => element === document.activeElement);
    let next = -1;
    if (event.key === "ArrowDown") next = current < 0 ? 0 : (current + 1) % count;
    else if (event.key === "ArrowUp") next = current < 0 ? count - 1 : (current - 1 + count) % count;
    else if (event.key === "Home") next = 0;
    else if (event.key === "End") next = count - 1;
    else if ([...event.key].length === 1 && !event.ctrlKey && !event.metaKey) {
      const typed = event.key.toLowerCase();
      next = options.findIndex((option, index) => index !== current && option.label.toLowerCase().startsWith(typed));
    }
    if (next < 0 || next >= count) return;
    event.preventDefault();
    elements[next]?.focus();
  };

  const onMenuBlur = (event: FocusEvent<HTMLDivElement>) => {
    if (!footerMode) return;
    const next = event.relatedTarget;
    if (!(next instanceof Node)) return;
    if (menuRef.current?.contains(next) || triggerRef.current?.contains(next)) return;
    setOpen(false);
  };

  const choose = (option: DropdownOption) => {
    onChange(option.value);
    if (!footerMode) closeWithReturn();
  };

  const accessibleLabel = `${label}: ${selected?.label ?? label}${summary ? ` · ${summary}` : ""}`;
  const menuClasses = menuClassName ? `vn-select-menu ${menuClassName}` : "vn-select-menu";

  const optionButtons = options.map((option) => {
    const isSelected = option.value === value;
    return (
      <button
        key={option.value}
        type="button"
        role="option"
        aria-selected={isSelected}
        tabIndex={-1}
        className="vn-select-option"
        onClick={() => choose(option)}
      >
        <span>
          <strong>{option.label}</strong>
          {option.description ? <small>{option.description}</small> : null}
          {option.detail}
        </span>
        <span className="vn-select-check" aria-hidden="true">
          {isSelected ? <Check size={16} /> : null}
        </span>
      </button>
    );
  });

  const menu =
    open && portalTarget
      ? createPortal(
          <div
            ref={menuRef}
            id={menuId}
            role={footerMode ? "dialog" : "listbox"}
            aria-label={label}
            className={menuClasses}
            style={{
              position: "fixed",
              top: placement?.top ?? 0,
              left: placement?.left ?? 0,
              width: placement?.width,
              maxHeight: placement?.maxHeight,
            }}
            onKeyDown={onMenuKeyDown}
            onBlur={onMenuBlur}
          >
            <div role={footerMode ? "listbox" : undefined} aria-label={footerMode ? label : undefined}>
              <div className="vn-select-menu-label">{label}</div>
              {optionButtons}
            </div>
            {footerMode ? (
              <div className="vn-select-footer">
                {footer}
                <button type="button" className="vn-select-done" onClick={closeWithReturn}>
                  Concluído
                </button>
              </div>
            ) : null}
          </div>,
          portalTarget,
        )
      : null;

  return (
    <>
      <button
        ref={triggerRef}
        type="button"
        className="vn-model-trigger"
        aria-label={accessibleLabel}
        aria-haspopup={footerMode ? "dialog" : "listbox"}
        aria-expanded={open}
        aria-controls={open ? menuId : undefined}
        disabled={disabled}
        onClick={() => (open ? setOpen(false) : openMenu())}
        onKeyDown={onTriggerKeyDown}
      >
        <span className="vn-model-label">{triggerContent ?? selected?.label ?? label}</span>
        <ChevronDown size={14} className={open ? "vn-model-chevron vn-open" : "vn-model-chevron"} />
      </button>
      {menu}
    </>
  );
}
