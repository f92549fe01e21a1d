import { useId, useRef, useState, type ReactNode, type RefObject } from "react";
import { useMenu } from "../../foundation";

export type ActionMenuProps = {
  /** The class of the element around the button and its menu. */
  className: string;
  /** The button's icon class. */
  icon: string;
  label: string;
  title: string;
  menuLabel: string;
  /** The menu's items; an item's handler hands its action to `choose`, which closes the menu first, the focus back on the button. */
  items: (choose: (action: () => void) => void) => ReactNode;
};

/**
 * A button of the action row with its menu. The menu and its behaviour are mounted only while it is open, so that
 * the closed menus of a long thread keep no state beyond whether they are open; the button stays, so the focus
 * goes back to it.
 */
export function ActionMenu({ className, icon, label, title, menuLabel, items }: ActionMenuProps) {
  const [open, setOpen] = useState(false);
  const trigger = useRef<HTMLButtonElement>(null);
  const menuId = useId();
  return (
    // The menu's anchor only while it is open: a positioned box is a paint layer of its own, two per reply.
    <div className={open ? `${className} vn-menu-anchor` : className}>
      <button
        ref={trigger}
        type="button"
        className={`vn-action-btn vn-i ${icon}`}
        aria-label={label}
        title={title}
        aria-haspopup="menu"
        aria-expanded={open}
        aria-controls={open ? menuId : undefined}
        onClick={() => setOpen(!open)}
        onKeyDown={(event) => {
          if (!open && (event.key === "ArrowDown" || event.key === "ArrowUp")) {
            event.preventDefault();
            setOpen(true);
          }
        }}
      />
      {open ? (
        <OpenMenu id={menuId} trigger={trigger} label={menuLabel} items={items} onClose={() => setOpen(false)} />
      ) : null}
    </div>
  );
}

function OpenMenu({
  id,
  trigger,
  label,
  items,
  onClose,
}: {
  id: string;
  trigger: RefObject<HTMLButtonElement | null>;
  label: string;
  items: ActionMenuProps["items"];
  onClose: () => void;
}) {
  const menu = useMenu({ initiallyOpen: true, onClose, triggerRef: trigger });
  return (
    <div {...menu.menuProps} id={id} className="vn-popover vn-menu" aria-label={label}>
      {items(menu.choose)}
    </div>
  );
}
