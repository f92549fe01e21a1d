import { Ellipsis } from "lucide-react";
import { conversationTitle, type Conversation } from "../records";
import { InlineRename } from "../screen/InlineRename";

export type ConversationRowProps = {
  conversation: Conversation;
  active: boolean;
  renaming: boolean;
  menuOpen: boolean;
  onOpen: (id: string) => void;
  onToggleMenu: (conversation: Conversation, button: HTMLElement) => void;
  onRename: (id: string, title: string) => void;
  onRenameEnd: () => void;
};

/** The classes that reveal a row's options button while the row is hovered or holds the focus. */
export const revealClasses =
  "opacity-0 transition-opacity group-hover:opacity-100 group-focus-within:opacity-100 focus-visible:opacity-100";

/** One conversation of the sidebar: its title, which opens it, and its options button; or the rename field. */
export function ConversationRow({
  conversation,
  active,
  renaming,
  menuOpen,
  onOpen,
  onToggleMenu,
  onRename,
  onRenameEnd,
}: ConversationRowProps) {
  const shown = conversationTitle(conversation.title);
  if (renaming) {
    return (
      <div className="vn-conversation-row group">
        <InlineRename
          className="vn-rename-input"
          label="Novo título da conversa"
          initial={shown}
          onCancel={onRenameEnd}
          onCommit={(value) => {
            onRenameEnd();
            const title = value.trim();
            if (title !== "" && title !== shown) onRename(conversation.id, title);
          }}
        />
      </div>
    );
  }
  return (
    <div className="vn-conversation-row group">
      <button
        type="button"
        className={active ? "vn-conversation vn-conversation-active" : "vn-conversation"}
        aria-current={active ? "page" : undefined}
        onClick={() => onOpen(conversation.id)}
      >
        <span className="vn-conversation-title-wrap">
          <span className="vn-conversation-title">{shown}</span>
        </span>
      </button>
      <button
        type="button"
        className={`vn-conversation-menu ${revealClasses}`}
        aria-label="Opções"
        aria-haspopup="menu"
        aria-expanded={menuOpen}
        data-sidebar-options=""
        onClick={(event) => onToggleMenu(conversation, event.currentTarget)}
      >
        <Ellipsis size={14} aria-hidden="true" />
      </button>
    </div>
  );
}
