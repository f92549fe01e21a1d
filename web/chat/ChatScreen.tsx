import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import {
  type Conversation as ConversationRecord,
  type Message as MessageRecord,
  type Model as ModelRecord,
  type SessionUser,
  ToastViewport,
  usePlatform,
  useTransport,
  useLatest,
} from "../foundation";
import type { DocumentFormat } from "./replyMarkers";
import { CanvasEditor } from "./canvas/CanvasEditor";
import { LazyArtifactsPanel } from "./canvas/LazyArtifactsPanel";
import type { Artifact } from "./canvas/artifactRecords";
import {
  ConnectedComposer,
  ModelPicker,
  normalizeForSearch,
  ReasoningPicker,
  reasoningLabels,
  setNativeInputValue,
} from "./composer";
import { artifactFromText, type CanvasDocument } from "./markdown/artifacts";
import { MessageList } from "./messages";
import type { ModelChoice } from "./modelMemory";
import {
  autoModelId,
  conversationTitle,
  type Attachment,
  type ConversationGroup,
  type Message,
  type ReasoningLevel,
} from "./records";
import { ChatHeader } from "./screen/ChatHeader";
import {
  allowedModelIds,
  composerPlaceholder,
  hasImageModel,
  newMessageOptions,
  reasoningModesOf,
  reasoningSent,
  replyOptions,
  supportsVision,
  type ChatMode,
} from "./screen/chatChoices";
import { GlobalSearchDialog } from "./screen/GlobalSearchDialog";
import { GroupMemoryDialog } from "./screen/GroupMemoryDialog";
import { readModels } from "./screen/readRecords";
import { ShortcutsDialog } from "./screen/ShortcutsDialog";
import { SuggestionChips } from "./screen/SuggestionChips";
import { useChatShortcuts } from "./screen/useChatShortcuts";
import { useConversationList } from "./screen/useConversationList";
import { useGroups } from "./screen/useGroups";
import { useOpenConversation } from "./screen/useOpenConversation";
import { useWindowTitle } from "./screen/useWindowTitle";
import { drawChips, helloGreeting, timeGreeting, welcomeChips, shownChips } from "./screen/welcome";
import { WelcomeView } from "./screen/WelcomeView";
import { sendWithoutWork } from "./screen/workMode";
import { ConversationSidebar } from "./sidebar/ConversationSidebar";
import { useChatStore } from "./store/useChatStore";
import { useChatStream } from "./useChatStream";
import { useModeloDaConversa } from "./useModeloDaConversa";
import { useModelWarmup } from "./useModelWarmup";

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

const initialChoice: ModelChoice = { model: autoModelId, reasoning: "off" };
const verifyPrompt =
  "Verifica a tua resposta anterior com uma pesquisa na web: confirma os factos com fontes atuais e corrige o que estiver desatualizado ou errado.";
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

  const [mode, setMode] = useState<ChatMode>(props.initialMode ?? "chat");
  // eslint-disable-next-line react-hooks/set-state-in-effect -- a new route's mode replaces the one chosen on screen
  useEffect(() => setMode(props.initialMode ?? "chat"), [props.initialMode]);
  const [temporary, setTemporary] = useState(false);
  const [imageMode, setImageMode] = useState(false);
  const [sidebarOpen, setSidebarOpen] = useState(false);
  const [searchOpen, setSearchOpen] = useState(false);
  const [filter, setFilter] = useState("");
  const [globalSearchOpen, setGlobalSearchOpen] = useState(false);
  const [shortcutsOpen, setShortcutsOpen] = useState(false);
  const [artifactsOpen, setArtifactsOpen] = useState(false);
  const [memoryGroup, setMemoryGroup] = useState<ConversationGroup | null>(null);
  const [canvas, setCanvas] = useState<CanvasDocument | null>(null);
  const canvasNumber = useRef(0);
  const [greeting, setGreeting] = useState(() => helloGreeting(user.name));
  const [chips, setChips] = useState(() => welcomeChips.slice(0, shownChips));
  const composerRef = useRef<HTMLTextAreaElement>(null);
  const searchRef = useRef<HTMLInputElement>(null);

  // eslint-disable-next-line react-hooks/set-state-in-effect -- the greeting follows the clock of the moment the name is known
  useEffect(() => setGreeting(timeGreeting(user.name, new Date().getHours())), [user.name]);
  // eslint-disable-next-line react-hooks/set-state-in-effect -- the chips are drawn once the screen is shown, not in every render
  useEffect(() => setChips(drawChips()), []);

  const list = useConversationList({
    conversations: props.conversations,
    nextCursor: props.conversationsNextCursor,
    initialConversation: props.initialConversation,
  });
  const groups = useGroups(list.leaveGroup);
  const stream = useChatStream({ onConversationCreated: list.reload });
  useOpenConversation(props.initialConversation, props.initialMessages, stream.resumeIfStreaming, platform.pathname);

  const storeConversationId = useChatStore((state) => state.conversationId);
  const welcome = useChatStore(
    (state) => state.messages.length === 0 && state.streamingId === null && !state.pending && state.error === null,
  );
  const openId = storeConversationId ?? list.opened?.id ?? null;
  const openEntry =
    openId === null
      ? null
      : list.opened?.id === openId
        ? list.opened
        : (list.list.find((conversation) => conversation.id === openId) ?? null);
  const title = openEntry ? conversationTitle(openEntry.title) : null;
  const openGroup = openEntry?.groupId ? (groups.groups.find((group) => group.id === openEntry.groupId) ?? null) : null;
  useWindowTitle(title);

  const [choice, changeChoice] = useModeloDaConversa(user.email, openId, allowedModelIds(models), initialChoice);
  const { aoEscolherModelo } = useModelWarmup({
    transport,
    models,
    model: choice.model,
    auto: autoModelId,
    ativo: mode === "chat",
    composerRef,
  });
  const modes = reasoningModesOf(models, choice);
  const reasoning = reasoningSent(models, choice);

  // The thread's handlers keep their identity, so that only the streaming message renders again on each delta.
  const latestRef = useLatest({ models, choice, imageMode, temporary, stream });
  const sendChat = useCallback(
    (text: string, attachments: Attachment[] = [], extra: { webSearch?: boolean } = {}) => {
      const { models: all, choice: chosen, imageMode: image, temporary: temp, stream: chat } = latestRef.current;
      void chat.send(text, {
        ...newMessageOptions(all, chosen, { attachments, imageMode: image, temporary: temp }),
        ...extra,
      });
    },
    [latestRef],
  );
  const onEdit = useCallback(
    (message: Message, text: string) => {
      const { models: all, choice: chosen, stream: chat } = latestRef.current;
      void chat.edit(message, text, replyOptions(all, chosen));
    },
    [latestRef],
  );
  const onRegenerate = useCallback(
    (messageId: string) => {
      const { models: all, choice: chosen, stream: chat } = latestRef.current;
      void chat.regenerate(messageId, replyOptions(all, chosen));
    },
    [latestRef],
  );
  const onResponderJa = useCallback(
    (modelId: string) => {
      const streamingId = useChatStore.getState().streamingId;
      if (streamingId !== null) void latestRef.current.stream.regenerate(streamingId, { model: modelId });
    },
    [latestRef],
  );
  const onVerify = useCallback(() => sendChat(verifyPrompt, [], { webSearch: true }), [sendChat]);
  const openIdRef = useLatest(openId);
  const onOpenCanvas = useCallback(
    (text: string, docTitle: string) => {
      canvasNumber.current += 1;
      const doc = artifactFromText(String(canvasNumber.current), text, docTitle);
      // Saved as an artifact, the document can lead back to the conversation it came from.
      setCanvas(openIdRef.current !== null ? { ...doc, conversationId: openIdRef.current } : doc);
    },
    [openIdRef],
  );
  const onOpenArtifact = useCallback((artifact: Artifact) => {
    canvasNumber.current += 1;
    const doc: CanvasDocument = {
      id: String(canvasNumber.current),
      title: artifact.title,
      kind: artifact.kind === "code" ? "code" : "markdown",
      versions: [artifact.content],
      current: 0,
      artifactId: artifact.id,
    };
    if (artifact.language !== null) doc.language = artifact.language;
    if (artifact.conversationId !== undefined) doc.conversationId = artifact.conversationId;
    setCanvas(doc);
    setArtifactsOpen(false);
  }, []);
  const modelLabels = useMemo(() => Object.fromEntries(models.map((model) => [model.spec, model.label])), [models]);
  const onFeedback = useCallback((record: Record<string, unknown>) => transport.feedback(record), [transport]);

  const startNew = useCallback(
    (asTemporary: boolean) => {
      setMode("chat");
      useChatStore.getState().reset();
      setTemporary(asTemporary);
      platform.navigate("/chat");
      setSidebarOpen(false);
    },
    [platform],
  );
  const leaveOpen = useCallback(() => {
    useChatStore.getState().reset();
    platform.navigate("/chat");
  }, [platform]);

  const closeSearch = () => {
    setSearchOpen(false);
    // A filter whose field is gone would hide conversations without saying why.
    setFilter("");
  };

  useChatShortcuts({
    sidebarOpen,
    composerRef,
    onNewChat: () => startNew(false),
    onGlobalSearch: () => setGlobalSearchOpen(true),
    onToggleShortcuts: () => setShortcutsOpen((open) => !open),
    onCloseSidebar: () => setSidebarOpen(false),
  });

  const shownConversations = useMemo(() => {
    const query = normalizeForSearch(filter.trim());
    if (query === "") return list.list;
    return list.list.filter((conversation) =>
      normalizeForSearch(conversationTitle(conversation.title)).includes(query),
    );
  }, [filter, list.list]);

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
    </div>
  );

  const composer = (
    <ConnectedComposer
      onSend={mode === "work" ? sendWithoutWork : (text, attachments) => sendChat(text, attachments)}
      onStop={() => void stream.stop()}
      conversationId={openId}
      supportsVision={supportsVision(models, choice, {
        mode,
        workAttachments: false,
        visionEnabled: props.visionEnabled ?? false,
      })}
      placeholder={composerPlaceholder(mode, { asking: false, active: false, openEnded: false })}
      modelPicker={modelPicker}
      voiceButton={props.voiceButton}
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
        onToggleSearch={() => (searchOpen ? closeSearch() : setSearchOpen(true))}
        onOpenGlobalSearch={() => setGlobalSearchOpen(true)}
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
        onEditGroupMemory={setMemoryGroup}
        onMoveToGroup={(id, groupId) => list.update(id, { groupId })}
        showDeveloper={props.showDeveloper ?? true}
        developerHref={props.developerHref}
        hasMore={list.cursor !== null && filter.trim() === "" && !list.archived}
        loadingMore={list.loadingMore}
        onLoadMore={list.loadMore}
        onOpenSettings={props.onOpenSettings}
        onOpenArtifacts={() => setArtifactsOpen(true)}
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
          />
        ) : (
          <>
            <MessageList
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
      {canvas ? <CanvasEditor doc={canvas} onUpdate={setCanvas} onClose={() => setCanvas(null)} /> : null}
      {artifactsOpen ? <LazyArtifactsPanel onClose={() => setArtifactsOpen(false)} onOpen={onOpenArtifact} /> : null}
      {shortcutsOpen ? <ShortcutsDialog onClose={() => setShortcutsOpen(false)} /> : null}
      {globalSearchOpen ? (
        <GlobalSearchDialog
          inicial={filter}
          onClose={() => setGlobalSearchOpen(false)}
          onOpen={(conversationId, messageId) => {
            setGlobalSearchOpen(false);
            platform.navigate(messageId ? `/chat/${conversationId}#msg-${messageId}` : `/chat/${conversationId}`);
          }}
        />
      ) : null}
      {memoryGroup ? (
        <GroupMemoryDialog group={memoryGroup} onClose={() => setMemoryGroup(null)} onSave={groups.saveMemory} />
      ) : null}
      <ToastViewport />
    </div>
  );
}
