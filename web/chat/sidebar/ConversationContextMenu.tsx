import {
  Archive,
  ArchiveRestore,
  ChevronRight,
  FolderInput,
  FolderMinus,
  Pencil,
  Pin,
  PinOff,
  Trash2,
} from "lucide-react";
import { useState } from "react";
import { createPortal } from "react-dom";
import { MenuItem, useMenu } from "../../foundation";
import type { Conversation, ConversationGroup } from "../records";
import { useArmedConfirm } from "../screen/useArmedConfirm";
import type { MenuPosition } from "./menuPlacement";
import { optionsButtonSelector } from "./optionsButtons";
import { useCloseOnViewportChange } from "./useCloseOnViewportChange";

export type ConversationContextMenuProps = {
  conversation: Conversation;
  position: MenuPosition;
  groups: readonly ConversationGroup[];
  /** The archive is shown: "Desarquivar" stands in for "Arquivar" when it has a handler. */
  archivedView: boolean;
  /** Where the focus goes as the menu closes: the row's options button, else the list. */
  focusBack: () => HTMLElement | null;
  onClose: () => void;
  onRename: () => void;
  onPin?: (id: string, pinned: boolean) => void;
  onMoveToGroup?: (id: string, groupId: string | null) => void;
  onArchive?: (id: string) => void;
  onUnarchive?: (id: string) => void;
  onDelete?: (id: string) => void;
};

/** The menu of one conversation row, placed over the page in the document body. */
export function ConversationContextMenu(props: ConversationContextMenuProps) {
  const {
    conversation,
    position,
    groups,
    archivedView,
    focusBack,
    onClose,
    onPin,
    onMoveToGroup,
    onArchive,
    onUnarchive,
    onDelete,
  } = props;
  const [submenuOpen, setSubmenuOpen] = useState(false);
  const confirm = useArmedConfirm();
  const menu = useMenu({
    initiallyOpen: true,
    onClose,
    ignoreOutside: optionsButtonSelector,
    fallbackFocus: focusBack,
  });
  useCloseOnViewportChange(menu.menuRef, menu.close);

  const { choose } = menu;
  const { id } = conversation;
  const unarchive = archivedView && onUnarchive;

  return createPortal(
    <div
      {...menu.menuProps}
      className="vn-popover vn-ctx-menu"
      aria-label="Opções da conversa"
      style={{ position: "fixed", top: position.top, left: position.left }}
    >
      <MenuItem className="vn-ctx-item" onClick={() => choose(props.onRename)}>
        <Pencil size={14} aria-hidden="true" />
        Renomear
      </MenuItem>
      {onPin ? (
        <MenuItem className="vn-ctx-item" onClick={() => choose(() => onPin(id, !conversation.pinned))}>
          {conversation.pinned ? <PinOff size={14} aria-hidden="true" /> : <Pin size={14} aria-hidden="true" />}
          {conversation.pinned ? "Desafixar" : "Fixar"}
        </MenuItem>
      ) : null}
      {groups.length > 0 && onMoveToGroup ? (
        <>
          <MenuItem
            className="vn-ctx-item"
            aria-haspopup="menu"
            aria-expanded={submenuOpen}
            onClick={() => setSubmenuOpen((open) => !open)}
          >
            <FolderInput size={14} aria-hidden="true" />
            Mover para grupo
            <ChevronRight
              size={14}
              aria-hidden="true"
              className={submenuOpen ? "vn-ctx-chev vn-ctx-chev-open" : "vn-ctx-chev"}
            />
          </MenuItem>
          {submenuOpen ? (
            <div className="vn-ctx-sub" role="group" aria-label="Grupos">
              {groups.map((group) => {
                const current = group.id === conversation.groupId;
                return (
                  <MenuItem
                    key={group.id}
                    role="menuitemradio"
                    aria-checked={current}
                    className={current ? "vn-ctx-item vn-ctx-subitem vn-ctx-active" : "vn-ctx-item vn-ctx-subitem"}
                    onClick={() => choose(() => onMoveToGroup(id, group.id))}
                  >
                    {group.name}
                  </MenuItem>
                );
              })}
              {conversation.groupId !== null && groups.some((group) => group.id === conversation.groupId) ? (
                <MenuItem className="vn-ctx-item vn-ctx-subitem" onClick={() => choose(() => onMoveToGroup(id, null))}>
                  <FolderMinus size={14} aria-hidden="true" />
                  Tirar do grupo
                </MenuItem>
              ) : null}
            </div>
          ) : null}
        </>
      ) : null}
      {unarchive ? (
        <MenuItem className="vn-ctx-item" onClick={() => choose(() => unarchive(id))}>
          <ArchiveRestore size={14} aria-hidden="true" />
          Desarquivar
        </MenuItem>
      ) : onArchive ? (
        <MenuItem className="vn-ctx-item" onClick={() => choose(() => onArchive(id))}>
          <Archive size={14} aria-hidden="true" />
          Arquivar
        </MenuItem>
      ) : null}
      {onDelete ? (
        <>
          <div className="vn-ctx-sep" aria-hidden="true" />
          <MenuItem
            className="vn-ctx-item vn-ctx-danger"
            onClick={() => confirm.press(id, () => choose(() => onDelete(id)))}
          >
            <Trash2 size={14} aria-hidden="true" />
            {confirm.armed === id ? "Apagar mesmo?" : "Apagar"}
          </MenuItem>
        </>
      ) : null}
    </div>,
    document.body,
  );
}
