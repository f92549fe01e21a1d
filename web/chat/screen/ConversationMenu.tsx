import { Archive, ChevronRight, Ellipsis, FolderInput, Trash2 } from "lucide-react";
import { useState } from "react";
import { MenuItem, useMenu } from "../../foundation";
import type { ConversationGroup } from "../records";

export type ConversationMenuProps = {
  groupId: string | null;
  groups: readonly ConversationGroup[];
  onArchive: () => void;
  onMoveToGroup: (groupId: string) => void;
  onDelete: () => void;
};

/** The header's options of the open conversation: archive, move to a group, delete after a second press. */
export function ConversationMenu({ groupId, groups, onArchive, onMoveToGroup, onDelete }: ConversationMenuProps) {
  const [groupsOpen, setGroupsOpen] = useState(false);
  const [armed, setArmed] = useState(false);
  const menu = useMenu({
    onClose: () => {
      setGroupsOpen(false);
      setArmed(false);
    },
  });

  const { choose } = menu;

  return (
    <div className="vn-export">
      <button {...menu.triggerProps} type="button" className="vn-export-btn" title="Opções da conversa">
        <Ellipsis size={16} aria-hidden="true" />
        <span className="vn-sr-only">Opções da conversa</span>
      </button>
      {menu.open ? (
        <div {...menu.menuProps} className="vn-popover vn-menu" aria-label="Opções da conversa">
          <MenuItem onClick={() => choose(onArchive)}>
            <Archive size={14} aria-hidden="true" /> Arquivar
          </MenuItem>
          {groups.length > 0 ? (
            <>
              <MenuItem aria-haspopup="menu" aria-expanded={groupsOpen} onClick={() => setGroupsOpen((was) => !was)}>
                <FolderInput size={14} aria-hidden="true" /> Mover para grupo
                <ChevronRight
                  size={14}
                  aria-hidden="true"
                  className={groupsOpen ? "vn-ctx-chev vn-ctx-chev-open" : "vn-ctx-chev"}
                />
              </MenuItem>
              {groupsOpen
                ? groups.map((group) => (
                    <MenuItem
                      key={group.id}
                      role="menuitemradio"
                      aria-checked={group.id === groupId}
                      className="vn-menu-sub"
                      onClick={() => choose(() => onMoveToGroup(group.id))}
                    >
                      {group.name}
                    </MenuItem>
                  ))
                : null}
            </>
          ) : null}
          <MenuItem
            className="vn-menu-danger"
            onClick={() => {
              if (armed) choose(onDelete);
              else setArmed(true);
            }}
          >
            <Trash2 size={14} aria-hidden="true" /> {armed ? "Apagar mesmo?" : "Apagar"}
          </MenuItem>
        </div>
      ) : null}
    </div>
  );
}
