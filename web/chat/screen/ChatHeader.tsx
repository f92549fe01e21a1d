import { Folder, Menu, Timer } from "lucide-react";
import { useState, type ReactNode } from "react";
import type { ConversationGroup } from "../records";
import { ConversationMenu } from "./ConversationMenu";
import { ExportMenu } from "./ExportMenu";
import { InlineRename } from "./InlineRename";
import { SharePopover } from "./SharePopover";

export type ChatHeaderProps = {
  /** Shown when the open conversation has no title (or none is open). */
  headerLabel: string;
  /** The open conversation's title as shown, or null. */
  title: string | null;
  openId: string | null;
  temporary: boolean;
  groupName: string | null;
  groupId: string | null;
  groups: readonly ConversationGroup[];
  /** The centre of the header (the work mode switch, when there is one). */
  centre?: ReactNode;
  headerExtra?: ReactNode;
  onOpenSidebar: () => void;
  onRename: (title: string) => void;
  onArchive: () => void;
  onMoveToGroup: (groupId: string) => void;
  onDelete: () => void;
};

/** The chat's toolbar: the title (renamed in place), the group and temporary chips, and the conversation's actions. */
export function ChatHeader(props: ChatHeaderProps) {
  const { title, openId } = props;
  const [renaming, setRenaming] = useState(false);

  return (
    <header className="vn-header">
      <div className="vn-header-left">
        <button type="button" className="vn-hamburger" aria-label="Abrir menu" onClick={props.onOpenSidebar}>
          <Menu size={18} aria-hidden="true" />
        </button>
        {title === null ? (
          <span className="vn-header-title">{props.headerLabel}</span>
        ) : renaming ? (
          <InlineRename
            className="vn-header-rename"
            label="Novo título"
            initial={title}
            onCancel={() => setRenaming(false)}
            onCommit={(value) => {
              setRenaming(false);
              const next = value.trim();
              if (next !== "" && next !== title) props.onRename(next);
            }}
          />
        ) : (
          <button
            type="button"
            className="vn-header-title vn-header-title-btn"
            title="Clicar para renomear"
            onClick={() => setRenaming(true)}
          >
            {title}
          </button>
        )}
        {props.groupName !== null ? (
          <span className="vn-group-chip" title="Esta conversa herda a memória do grupo">
            <Folder size={12} aria-hidden="true" />
            <span className="vn-chip-name">{props.groupName}</span>
          </span>
        ) : null}
        {props.temporary ? (
          <span className="vn-temp-chip" title="Fora do histórico; apagada em 24h">
            <Timer size={12} aria-hidden="true" />
            <span className="vn-chip-name">Temporária</span>
          </span>
        ) : null}
      </div>
      <div className="vn-header-centro">{props.centre}</div>
      <div className="vn-header-right">
        {openId !== null && !props.temporary ? <SharePopover conversationId={openId} /> : null}
        {openId !== null ? (
          <>
            <ExportMenu conversationId={openId} />
            <ConversationMenu
              groupId={props.groupId}
              groups={props.groups}
              onArchive={props.onArchive}
              onMoveToGroup={props.onMoveToGroup}
              onDelete={props.onDelete}
            />
          </>
        ) : null}
        {props.headerExtra}
      </div>
    </header>
  );
}
