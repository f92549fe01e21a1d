import { Archive, ChevronRight, Ellipsis, FolderInput, Trash2 } from "lucide-react";
import { useCallback, useRef, useState } from "react";
import { useClickOutside } from "../../foundation";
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
  const [open, setOpen] = useState(false);
  const [groupsOpen, setGroupsOpen] = useState(false);
  const [armed, setArmed] = useState(false);
  const containerRef = useRef<HTMLDivElement>(null);
  const close = useCallback(() => {
    setOpen(false);
    setGroupsOpen(false);
    setArmed(false);
  }, []);
  useClickOutside(open, close, containerRef);

  const then = (action: () => void) => () => {
    close();
    action();
  };

  return (
    <div className="vn-export" ref={containerRef}>
      <button
        type="button"
        className="vn-export-btn"
        title="Opções da conversa"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => (open ? close() : setOpen(true))}
      >
        <Ellipsis size={16} aria-hidden="true" />
        <span className="vn-sr-only">Opções da conversa</span>
      </button>
      {open ? (
        <div className="vn-menu" role="menu" aria-label="Opções da conversa">
          <button type="button" role="menuitem" onClick={then(onArchive)}>
            <Archive size={14} aria-hidden="true" /> Arquivar
          </button>
          {groups.length > 0 ? (
            <>
              <button
                type="button"
                role="menuitem"
                aria-haspopup="menu"
                aria-expanded={groupsOpen}
                onClick={() => setGroupsOpen((was) => !was)}
              >
                <FolderInput size={14} aria-hidden="true" /> Mover para grupo
                <ChevronRight
                  size={14}
                  aria-hidden="true"
                  className={groupsOpen ? "vn-ctx-chev vn-ctx-chev-open" : "vn-ctx-chev"}
                />
              </button>
              {groupsOpen
                ? groups.map((group) => (
                    <button
                      key={group.id}
                      type="button"
                      role="menuitemradio"
                      aria-checked={group.id === groupId}
                      className="vn-menu-sub"
                      onClick={then(() => onMoveToGroup(group.id))}
                    >
                      {group.name}
                    </button>
                  ))
                : null}
            </>
          ) : null}
          <button
            type="button"
            role="menuitem"
            className="vn-menu-danger"
            onClick={() => {
              if (armed) then(onDelete)();
              else setArmed(true);
            }}
          >
            <Trash2 size={14} aria-hidden="true" /> {armed ? "Apagar mesmo?" : "Apagar"}
          </button>
        </div>
      ) : null}
    </div>
  );
}
