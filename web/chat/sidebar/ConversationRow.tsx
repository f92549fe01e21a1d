import { Ellipsis } from "lucide-react";
import { useRef, useState } from "react";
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

/**
 * The classes that reveal a row's options button while the row is hovered or holds the focus, and while its menu
 * (placed in the document body, outside the row) is open.
 */
export const revealClasses =
  "opacity-0 transition-opacity group-hover:opacity-100 group-focus-within:opacity-100 focus-visible:opacity-100 aria-expanded:opacity-100";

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
  const wrap = useRef<HTMLSpanElement>(null);
  // Read when the row is hovered or focused, which is when a title that does not fit slides.
  const [slides, setSlides] = useState(false);
  const measure = () => {
    const element = wrap.current;
    setSlides(element !== null && element.scrollWidth > element.clientWidth);
  };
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
    <div className="vn-conversation-row group" onPointerEnter={measure} onFocus={measure}>
      <button
        type="button"
        className={active ? "vn-conversation vn-conversation-active" : "vn-conversation"}
        aria-current={active ? "page" : undefined}
        onClick={() => onOpen(conversation.id)}
      >
        <span ref={wrap} className="vn-conversation-title-wrap" data-slides={slides ? "" : undefined}>
          <span className="vn-conversation-title">{shown}</span>
        </span>
      </button>
      <button
        type="button"
        className={`vn-conversation-menu ${revealClasses}`}
        aria-label="Opções"
        aria-haspopup="menu"
        aria-expanded={menuOpen}
        data-sidebar-options={conversation.id}
        onClick={(event) => onToggleMenu(conversation, event.currentTarget)}
      >
        <Ellipsis size={14} aria-hidden="true" />
      </button>
    </div>
  );
}
