import { ChevronDown, ChevronRight, Ellipsis } from "lucide-react";
import type { ReactNode } from "react";
import type { ConversationGroup } from "../records";
import { InlineRename } from "../screen/InlineRename";
import { revealClasses } from "./ConversationRow";
import { groupOptionsKey } from "./optionsButtons";

export type GroupRowProps = {
  group: ConversationGroup;
  count: number;
  expanded: boolean;
  renaming: boolean;
  menuOpen: boolean;
  onToggle: (id: string) => void;
  onToggleMenu: (group: ConversationGroup, button: HTMLElement) => void;
  onRename?: (id: string, name: string) => void;
  onRenameEnd: () => void;
  /** The group's conversation rows, shown while it is expanded. */
  children?: ReactNode;
};

/** A group of the sidebar: its head (name, count, options) and, expanded, its conversations. */
export function GroupRow({
  group,
  count,
  expanded,
  renaming,
  menuOpen,
  onToggle,
  onToggleMenu,
  onRename,
  onRenameEnd,
  children,
}: GroupRowProps) {
  const Chevron = expanded ? ChevronDown : ChevronRight;
  return (
    <>
      <div className="vn-conversation-row group">
        {renaming ? (
          <InlineRename
            className="vn-rename-input"
            label="Novo nome do grupo"
            initial={group.name}
            onCancel={onRenameEnd}
            onCommit={(value) => {
              onRenameEnd();
              const name = value.trim();
              if (name !== "") onRename?.(group.id, name);
            }}
          />
        ) : (
          <>
            <button
              type="button"
              className="vn-conversation vn-group-row"
              aria-expanded={expanded}
              onClick={() => onToggle(group.id)}
            >
              <Chevron size={14} aria-hidden="true" />
              <span className="vn-conversation-title-wrap">
                <span className="vn-conversation-title">{group.name}</span>
              </span>
              {count > 0 ? <span className="vn-group-count">{count}</span> : null}
            </button>
            <button
              type="button"
              className={`vn-conversation-menu ${revealClasses}`}
              aria-label="Opções do grupo"
              aria-haspopup="menu"
              aria-expanded={menuOpen}
              data-sidebar-options={groupOptionsKey(group.id)}
              onClick={(event) => onToggleMenu(group, event.currentTarget)}
            >
              <Ellipsis size={14} aria-hidden="true" />
            </button>
          </>
        )}
      </div>
      {expanded ? (
        <div className="vn-group-children">
          {count > 0 ? (
            children
          ) : (
            <p className="vn-group-empty">Sem conversas — usa «Mover para grupo» numa conversa.</p>
          )}
        </div>
      ) : null}
    </>
  );
}
