import { useState, type ReactNode } from "react";
import type { Conversation, Message, Model } from "../foundation/api/records";
import { UserMenu } from "../foundation/frame/UserMenu";
import { usePlatform } from "../foundation/platform/usePlatform";
import { useTransport } from "../foundation/platform/useTransport";
import type { DocumentFormat } from "../foundation/root/exportDocument";
import type { SessionUser } from "../foundation/root/shell";
import { ToastViewport } from "../foundation/ui/ToastViewport";

export type ChatScreenProps = {
  initialMode: "chat" | "work" | "help";
  headerLabel: string;
  renderSidebarHeader: (collapsed: boolean, toggle: () => void) => ReactNode;
  renderHeader: (header: ReactNode) => ReactNode;
  user: SessionUser;
  models: Model[];
  conversations: Conversation[];
  visionEnabled: boolean;
  /** Only when the account answer has it. */
  reasoningAllowed?: unknown;
  showDeveloper: boolean;
  initialConversation?: Conversation;
  initialMessages?: Message[];
  onSignOut: () => void;
  /** Opens the settings on a section id or alias, or on the first section. */
  onOpenSettings: (section?: string) => void;
  onExportDocument: (format: DocumentFormat, title: string, markdown: string) => void;
};

/**
 * Placeholder of the chat screen until the chat lands: the frame around it (sidebar header, toolbar, account menu)
 * is real; the conversation itself says plainly that it is not there yet.
 */
export function ChatScreen(props: ChatScreenProps) {
  useTransport();
  const platform = usePlatform();
  const [collapsed, setCollapsed] = useState(false);

  return (
    <div className="vn-shell">
      {props.renderSidebarHeader(collapsed, () => setCollapsed((was) => !was))}
      {props.renderHeader(
        <div className="vn-header">
          <div className="vn-header-left">
            <span className="vn-header-title">{props.headerLabel}</span>
          </div>
        </div>,
      )}
      <aside className={collapsed ? "vn-sidebar vn-sidebar-collapsed" : "vn-sidebar"}>
        <div className="vn-conversation-list" />
        <UserMenu
          user={props.user}
          onNavigate={platform.navigate}
          onSignOut={props.onSignOut}
          onOpenSettings={props.onOpenSettings}
          showDeveloper={props.showDeveloper}
        />
      </aside>
      <main className="vn-main">
        <p>O chat ainda não está disponível nesta versão da aplicação.</p>
      </main>
      <ToastViewport />
    </div>
  );
}
