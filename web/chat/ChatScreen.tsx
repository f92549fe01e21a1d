import { useCallback, useMemo, useRef, useState, type ReactNode } from "react";
import {
  type Conversation as ConversationRecord,
  type Message as MessageRecord,
  type Model as ModelRecord,
  type SessionUser,
  ToastViewport,
  usePlatform,
  useTransport,
} from "../foundation";
// From their own modules: the work index also leads to the task views, which are a chunk of their own.
import { ApprovalModePicker } from "../work/pickers/ApprovalModePicker";
import { ConnectorMenu } from "../work/pickers/ConnectorMenu";
import { WorkModeToggle } from "../work/pickers/WorkModeToggle";
import type { DocumentFormat } from "./replyMarkers";
import { LazyCanvasEditor } from "./canvas/LazyCanvasEditor";
import { LazyArtifactsPanel } from "./canvas/LazyArtifactsPanel";
import { ConnectedComposer, ModelPicker, ReasoningPicker, reasoningLabels, setNativeInputValue } from "./composer";
import type { ReasoningLevel } from "./records";
import { ChatHeader } from "./screen/ChatHeader";
import { composerPlaceholder, hasImageModel, supportsVision, type ChatMode } from "./screen/chatChoices";
import { LazyGlobalSearchDialog } from "./screen/LazyGlobalSearchDialog";
import { LazyGroupMemoryDialog } from "./screen/LazyGroupMemoryDialog";
import { readModels } from "./screen/readRecords";
import { LazyShortcutsDialog } from "./screen/LazyShortcutsDialog";
import { SuggestionChips } from "./screen/SuggestionChips";
import { useCanvas } from "./screen/useCanvas";
import { useChatDialogs } from "./screen/useChatDialogs";
import { useChatMode } from "./screen/useChatMode";
import { useChatShortcuts } from "./screen/useChatShortcuts";
import { useConversationFilter } from "./screen/useConversationFilter";
import { useConversationList } from "./screen/useConversationList";
import { useGroups } from "./screen/useGroups";
import { useModelChoice } from "./screen/useModelChoice";
import { useNewChat } from "./screen/useNewChat";
import { useOpenConversation } from "./screen/useOpenConversation";
import { useOpenEntry } from "./screen/useOpenEntry";
import { usePreloadChatParts } from "./screen/usePreloadChatParts";
import { useThreadActions } from "./screen/useThreadActions";
import { useWelcomeContent } from "./screen/useWelcomeContent";
import { WelcomeView } from "./screen/WelcomeView";
import { LazyMessageList } from "./screen/LazyMessageList";
import { LazyWorkTasksPanel } from "./screen/LazyWorkTasksPanel";
import { useWorkMode } from "./screen/useWorkMode";
import { workApiOf } from "./screen/workApi";
import { WorkWelcomeNotes } from "./screen/WorkWelcomeNotes";
import { ConversationSidebar } from "./sidebar/ConversationSidebar";
import { useChatStream } from "./useChatStream";

export type ChatScreenProps = {
  /** "work" for "/work", "help" for "/help"; the screen follows later changes. */
  initialMode?: ChatMode;
  /** Shown in the header while the open conversation has no title. */
  headerLabel?: string;
  /** The sidebar's header in the title bar, given the collapsed state and its toggle. */
  renderSidebarHeader?: (collapsed: boolean, toggle: () => void) => ReactNode;
  /** Wraps the chat's header (the app root puts it into the window's toolbar slot). */
  renderHeader?: (header: ReactNode) => ReactNode;
  user: SessionUser;
  models: ModelRecord[];
  conversations: ConversationRecord[];
  conversationsNextCursor?: unknown;
  visionEnabled?: boolean;
  /** Only when the account answer has it. */
  reasoningAllowed?: unknown;
  showDeveloper?: boolean;
  developerHref?: string;
  initialConversation?: ConversationRecord;
  initialMessages?: MessageRecord[];
  onSignOut: () => void;
  headerExtra?: ReactNode;
  workspaceNavigation?: ReactNode;
  voiceButton?: ReactNode;
  /** Opens the settings on a section id or alias, or on the first section. */
  onOpenSettings: (section?: string) => void;
  onExportDocument: (format: DocumentFormat, title: string, markdown: string) => void;
  /** "tarefas" or "agendadas" opens the VornWork tasks dialog at once, where there is one. */
  initialPanel?: "tarefas" | "agendadas";
};

const identity = (header: ReactNode) => header;

/**
 * The chat page: the sidebar's data, the model choice, the welcome view or the thread with the composer, the header
 * with the conversation's actions, the keyboard shortcuts, and the canvas and dialogs over it.
 */
export function ChatScreen(props: ChatScreenProps) {
  const transport = useTransport();
  const platform = usePlatform();
  const { user, renderSidebarHeader, onExportDocument } = props;
  const renderHeader = props.renderHeader ?? identity;
  const models = useMemo(() => readModels(props.models), [props.models]);
  const imageModelPresent = hasImageModel(models);

  const [mode, setMode] = useChatMode(props.initialMode);
  const [temporary, setTemporary] = useState(false);
  const [imageMode, setImageMode] = useState(false);
  const [sidebarOpen, setSidebarOpen] = useState(false);
  const dialogs = useChatDialogs();
  const composerRef = useRef<HTMLTextAreaElement>(null);
  const searchRef = useRef<HTMLInputElement>(null);
  const { greeting, chips } = useWelcomeContent(user.name);
  usePreloadChatParts();

  const list = useConversationList({
    conversations: props.conversations,
    nextCursor: props.conversationsNextCursor,
    initialConversation: props.initialConversation,
  });
  const groups = useGroups(list.leaveGroup);
  const stream = useChatStream({ onConversationCreated: list.reload });
  useOpenConversation(props.initialConversation, props.initialMessages, stream.resumeIfStreaming, platform.pathname);

  const { openId, openEntry, title, openGroup, welcome } = useOpenEntry({
    opened: list.opened,
    list: list.list,
    groups: groups.groups,
  });
  const { choice, changeChoice, aoEscolherModelo, modes, reasoning } = useModelChoice({
    transport,
    models,
    email: user.email,
    openId,
    chatMode: mode === "chat",
    composerRef,
  });
  const { sendChat, onEdit, onRegenerate, onResponderJa, onVerify } = useThreadActions({
    models,
    choice,
    imageMode,
    temporary,
    stream,
  });
  const { canvas, setCanvas, onOpenCanvas, onOpenArtifact } = useCanvas(openId, dialogs.closeArtifacts);
  const work = useWorkMode({
    work: workApiOf(transport),
    loadConversation: (id) => transport.conversations.get(id),
    platform,
    mode,
    setMode,
    setImageMode,
    openId,
    temporary,
    model: choice.model,
    onConversationCreated: list.reload,
  });
  const [workTasksOpen, setWorkTasksOpen] = useState(props.initialPanel !== undefined);
  const modelLabels = useMemo(() => Object.fromEntries(models.map((model) => [model.spec, model.label])), [models]);
  const onFeedback = useCallback((record: Record<string, unknown>) => transport.feedback(record), [transport]);

  const closeSidebar = useCallback(() => setSidebarOpen(false), []);
  const { startNew, leaveOpen } = useNewChat({ platform, setMode, setTemporary, closeSidebar });
  const { searchOpen, filter, setFilter, toggleSearch, shownConversations } = useConversationFilter(list.list);

  useChatShortcuts({
    sidebarOpen,
    composerRef,
    onNewChat: () => startNew(false),
    onGlobalSearch: dialogs.openGlobalSearch,
    onToggleShortcuts: dialogs.toggleShortcuts,
    onCloseSidebar: closeSidebar,
  });

  const modelPicker = (
    <div className="vn-model-controls">
      <ModelPicker
        models={models}
        value={choice.model}
        onChange={(model) => {
          changeChoice({ model, reasoning: "off" });
          aoEscolherModelo(model);
        }}
        dropUp
        autoOption
        {...(mode !== "work"
          ? {
              summary: reasoningLabels[reasoning],
              footer: (
                <ReasoningPicker
                  modes={modes}
                  value={reasoning}
                  onChange={(level: ReasoningLevel) => changeChoice({ reasoning: level })}
                  inline
                />
              ),
            }
          : {})}
      />
      {mode === "work" && work.offer.sessions ? (
        <ApprovalModePicker aprovacao={work.approvalMode} onAprovacao={work.onApprovalMode} />
      ) : null}
    </div>
  );

  const composer = (
    <ConnectedComposer
      onSend={mode === "work" ? work.send : (text, attachments) => sendChat(text, attachments)}
      onStop={() => void stream.stop()}
      conversationId={openId}
      supportsVision={supportsVision(models, choice, {
        mode,
        workAttachments: work.offer.anexos,
        visionEnabled: props.visionEnabled ?? false,
      })}
      placeholder={composerPlaceholder(mode, {
        asking: work.handed?.pergunta ?? false,
        active: work.handed?.ativa ?? false,
        openEnded: work.offer.semSite || work.connected.length > 0,
      })}
      modelPicker={modelPicker}
      voiceButton={props.voiceButton}
      plusMenu={
        mode === "work" && work.connected.length > 0 ? (
          <ConnectorMenu
            conectores={work.connected}
            selecionados={work.chosenConnectors}
            onChange={work.chooseConnectors}
          />
        ) : undefined
      }
      inputRef={composerRef}
      draftKey={openId ?? "nova"}
      imageMode={imageMode && imageModelPresent}
      onImageModeChange={mode !== "work" && imageModelPresent ? setImageMode : undefined}
    />
  );

  return (
    <div className={canvas ? "vn-shell vn-shell-canvas" : "vn-shell"}>
      {sidebarOpen ? (
        <div className="vn-sidebar-backdrop" aria-hidden="true" onClick={() => setSidebarOpen(false)} />
      ) : null}
      <ConversationSidebar
        conversations={shownConversations}
        activeId={openId}
        user={user}
        open={sidebarOpen}
        onNavigate={() => setSidebarOpen(false)}
        searchRef={searchRef}
        searchOpen={searchOpen}
        searchText={filter}
        onToggleSearch={toggleSearch}
        onOpenGlobalSearch={dialogs.openGlobalSearch}
        showArchived={list.archived}
        onToggleArchived={list.toggleArchived}
        onNewChat={() => startNew(false)}
        onNewTemporary={() => startNew(true)}
        onSignOut={props.onSignOut}
        onSearch={setFilter}
        onRename={(id, newTitle) => list.update(id, { title: newTitle })}
        onPin={(id, pinned) => list.update(id, { pinned })}
        onArchive={list.archive}
        onUnarchive={list.unarchive}
        onDelete={(id) => {
          list.remove(id);
          if (id === openId) leaveOpen();
        }}
        groups={groups.groups}
        onCreateGroup={groups.create}
        onRenameGroup={groups.rename}
        onDeleteGroup={groups.remove}
        onEditGroupMemory={dialogs.editMemory}
        onMoveToGroup={(id, groupId) => list.update(id, { groupId })}
        showDeveloper={props.showDeveloper ?? true}
        developerHref={props.developerHref}
        hasMore={list.cursor !== null && filter.trim() === "" && !list.archived}
        loadingMore={list.loadingMore}
        onLoadMore={list.loadMore}
        onOpenSettings={props.onOpenSettings}
        onOpenArtifacts={dialogs.openArtifacts}
        onOpenWorkTasks={work.available && work.offer.sessions ? () => setWorkTasksOpen(true) : undefined}
        workspaceNavigation={props.workspaceNavigation}
        renderHeader={
          renderSidebarHeader ? ({ collapsed, toggle }) => renderSidebarHeader(collapsed, toggle) : undefined
        }
      />
      <main className="vn-main">
        {renderHeader(
          <ChatHeader
            headerLabel={props.headerLabel ?? "Nova conversa"}
            title={title}
            openId={openId}
            temporary={temporary}
            groupName={openGroup?.name ?? null}
            groupId={openEntry?.groupId ?? null}
            groups={groups.groups}
            headerExtra={props.headerExtra}
            centre={
              work.available ? (
                <WorkModeToggle
                  chatMode={mode}
                  onMode={(next) => {
                    setMode(next);
                    if (next === "work") setImageMode(false);
                  }}
                />
              ) : null
            }
            onOpenSidebar={() => setSidebarOpen(true)}
            onRename={(newTitle) => {
              if (openId !== null) list.update(openId, { title: newTitle });
            }}
            onArchive={() => {
              if (openId !== null) list.archive(openId);
              leaveOpen();
            }}
            onMoveToGroup={(groupId) => {
              if (openId !== null) list.update(openId, { groupId });
            }}
            onDelete={() => {
              if (openId !== null) list.remove(openId);
              leaveOpen();
            }}
          />,
        )}
        {welcome ? (
          <WelcomeView
            mode={mode}
            greeting={greeting}
            chips={chips}
            composer={composer}
            onChip={(prompt) => {
              if (composerRef.current) setNativeInputValue(composerRef.current, prompt);
            }}
            workExtras={<WorkWelcomeNotes openEnded={work.offer.semSite} processor={work.processor} />}
          />
        ) : (
          <>
            <LazyMessageList
              onEdit={onEdit}
              onRegenerate={onRegenerate}
              onSwitchBranch={stream.switchBranch}
              modelLabels={modelLabels}
              onExportDoc={onExportDocument}
              onVerify={onVerify}
              onOpenCanvas={onOpenCanvas}
              onResponderJa={onResponderJa}
              onFeedback={onFeedback}
            />
            <SuggestionChips onSend={sendChat} />
            {composer}
          </>
        )}
      </main>
      {canvas ? <LazyCanvasEditor doc={canvas} onUpdate={setCanvas} onClose={() => setCanvas(null)} /> : null}
      {dialogs.artifactsOpen ? <LazyArtifactsPanel onClose={dialogs.closeArtifacts} onOpen={onOpenArtifact} /> : null}
      {work.available && workTasksOpen ? (
        <LazyWorkTasksPanel
          {...(props.initialPanel === "agendadas" ? { separadorInicial: "agendadas" as const } : {})}
          onClose={() => setWorkTasksOpen(false)}
          onOpen={(conversationId) => {
            setWorkTasksOpen(false);
            setMode("work");
            platform.navigate(`/chat/${conversationId}`);
          }}
        />
      ) : null}
      {dialogs.shortcutsOpen ? <LazyShortcutsDialog onClose={dialogs.closeShortcuts} /> : null}
      {dialogs.globalSearchOpen ? (
        <LazyGlobalSearchDialog
          inicial={filter}
          onClose={dialogs.closeGlobalSearch}
          onOpen={(conversationId, messageId) => {
            dialogs.closeGlobalSearch();
            platform.navigate(messageId ? `/chat/${conversationId}#msg-${messageId}` : `/chat/${conversationId}`);
          }}
        />
      ) : null}
      {dialogs.memoryGroup ? (
        <LazyGroupMemoryDialog group={dialogs.memoryGroup} onClose={dialogs.closeMemory} onSave={groups.saveMemory} />
      ) : null}
      <ToastViewport />
    </div>
  );
}
