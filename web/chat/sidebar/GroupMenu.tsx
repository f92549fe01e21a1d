import { Brain, Pencil, Trash2 } from "lucide-react";
import { createPortal } from "react-dom";
import { MenuItem, useMenu } from "../../foundation";
import type { ConversationGroup } from "../records";
import { useArmedConfirm } from "../screen/useArmedConfirm";
import type { MenuPosition } from "./menuPlacement";
import { optionsButtonSelector } from "./optionsButtons";

export type GroupMenuProps = {
  group: ConversationGroup;
  position: MenuPosition;
  /** Where the focus goes as the menu closes: the group's options button, else the list. */
  focusBack: () => HTMLElement | null;
  onClose: () => void;
  onRename: () => void;
  onEditMemory?: (group: ConversationGroup) => void;
  onDelete?: (id: string) => void;
};

/** The menu of one group, placed over the page in the document body. */
export function GroupMenu({ group, position, focusBack, onClose, onRename, onEditMemory, onDelete }: GroupMenuProps) {
  const confirm = useArmedConfirm();
  const menu = useMenu({
    initiallyOpen: true,
    onClose,
    ignoreOutside: optionsButtonSelector,
    fallbackFocus: focusBack,
  });
  const { choose } = menu;

  return createPortal(
    <div
      {...menu.menuProps}
      className="vn-popover vn-ctx-menu"
      aria-label="Opções do grupo"
      style={{ position: "fixed", top: position.top, left: position.left }}
    >
      <MenuItem className="vn-ctx-item" onClick={() => choose(onRename)}>
        <Pencil size={14} aria-hidden="true" />
        Renomear
      </MenuItem>
      {onEditMemory ? (
        <MenuItem className="vn-ctx-item" onClick={() => choose(() => onEditMemory(group))}>
          <Brain size={14} aria-hidden="true" />
          Memória partilhada
        </MenuItem>
      ) : null}
      {onDelete ? (
        <>
          <div className="vn-ctx-sep" aria-hidden="true" />
          <MenuItem
            className="vn-ctx-item vn-ctx-danger"
            onClick={() => confirm.press(group.id, () => choose(() => onDelete(group.id)))}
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
