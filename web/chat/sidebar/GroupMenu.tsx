import { Brain, Pencil, Trash2 } from "lucide-react";
import { useEffect, useRef } from "react";
import { createPortal } from "react-dom";
import type { ConversationGroup } from "../records";
import { useArmedConfirm } from "../screen/useArmedConfirm";
import type { MenuPosition } from "./menuPlacement";
import { useMenuDismiss } from "./useMenuDismiss";

export type GroupMenuProps = {
  group: ConversationGroup;
  position: MenuPosition;
  onClose: () => void;
  onRename: () => void;
  onEditMemory?: (group: ConversationGroup) => void;
  onDelete?: (id: string) => void;
};

/** The menu of one group, placed over the page in the document body. */
export function GroupMenu({ group, position, onClose, onRename, onEditMemory, onDelete }: GroupMenuProps) {
  const menuRef = useRef<HTMLDivElement>(null);
  const confirm = useArmedConfirm();
  useMenuDismiss(menuRef, onClose);

  useEffect(() => {
    menuRef.current?.querySelector<HTMLElement>('[role="menuitem"]')?.focus({ preventScroll: true });
  }, []);

  const then = (action: () => void) => () => {
    onClose();
    action();
  };

  return createPortal(
    <div
      ref={menuRef}
      className="vn-ctx-menu"
      role="menu"
      aria-label="Opções do grupo"
      style={{ position: "fixed", top: position.top, left: position.left }}
    >
      <button type="button" role="menuitem" className="vn-ctx-item" onClick={then(onRename)}>
        <Pencil size={14} aria-hidden="true" />
        Renomear
      </button>
      {onEditMemory ? (
        <button type="button" role="menuitem" className="vn-ctx-item" onClick={then(() => onEditMemory(group))}>
          <Brain size={14} aria-hidden="true" />
          Memória partilhada
        </button>
      ) : null}
      {onDelete ? (
        <>
          <div className="vn-ctx-sep" aria-hidden="true" />
          <button
            type="button"
            role="menuitem"
            className="vn-ctx-item vn-ctx-danger"
            onClick={() =>
              confirm.press(
                group.id,
                then(() => onDelete(group.id)),
              )
            }
          >
            <Trash2 size={14} aria-hidden="true" />
            {confirm.armed === group.id ? "Apagar mesmo?" : "Apagar grupo"}
          </button>
        </>
      ) : null}
    </div>,
    document.body,
  );
}
