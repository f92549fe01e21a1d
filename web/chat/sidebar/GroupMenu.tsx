import { Brain, Pencil, Trash2 } from "lucide-react";
import { createPortal } from "react-dom";
import { MenuItem, useMenu } from "../../foundation";
import type { ConversationGroup } from "../records";
import { useArmedConfirm } from "../screen/useArmedConfirm";
import type { MenuPosition } from "./menuPlacement";
import { optionsButtonSelector } from "./useCloseOnViewportChange";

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
  const confirm = useArmedConfirm();
  const menu = useMenu({ initiallyOpen: true, onClose, ignoreOutside: optionsButtonSelector });

  const then = (action: () => void) => () => {
    menu.close();
    action();
  };

  return createPortal(
    <div
      {...menu.menuProps}
      className="vn-popover vn-ctx-menu"
      aria-label="Opções do grupo"
      style={{ position: "fixed", top: position.top, left: position.left }}
    >
      <MenuItem className="vn-ctx-item" onClick={then(onRename)}>
        <Pencil size={14} aria-hidden="true" />
        Renomear
      </MenuItem>
      {onEditMemory ? (
        <MenuItem className="vn-ctx-item" onClick={then(() => onEditMemory(group))}>
          <Brain size={14} aria-hidden="true" />
          Memória partilhada
        </MenuItem>
      ) : null}
      {onDelete ? (
        <>
          <div className="vn-ctx-sep" aria-hidden="true" />
          <MenuItem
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
          </MenuItem>
        </>
      ) : null}
    </div>,
    document.body,
  );
}
