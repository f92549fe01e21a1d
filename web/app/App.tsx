import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { ChatScreen } from "../chat/ChatScreen";
import { CodeWorkspaces } from "../code/CodeWorkspaces";
import { LoginScreen } from "../session/LoginScreen";
import { clearToken, loadToken, saveToken, signOutDevice } from "../session/tokenStore";
import { LibraryPage } from "../settings/LibraryPage";
import { ProfilePage } from "../settings/ProfilePage";
import { SettingsDialog } from "../settings/SettingsDialog";
import { TaskBrowserApprovalCard } from "../taskbrowser/TaskBrowserApprovalCard";
import { TaskBrowserProvider } from "../taskbrowser/TaskBrowserProvider";
import {
  DesktopApiClient,
  openOnWeb,
  type Conversation,
  type Message,
  type Model,
  serverConfig,
  LoadingScreen,
  ToolbarSlot,
  SidebarToolbar,
  createDesktopPlatform,
  PlatformProvider,
  TransportProvider,
  type DocumentFormat,
  placeholderUser,
  type SessionUser,
  type Shell,
} from "../foundation";
import { ConversationPage } from "./ConversationPage";
import { exportDocument } from "./exportDocument";
import { loadAccount } from "./loadAccount";
import { OfflineCard } from "./OfflineCard";
import { activePathOf, chatModeFor, chatRoutes, conversationIdOf, hashAliasOf, internalRoutes } from "./routes";
import { settingsSectionFor } from "./settingsSectionFor";
import { useOutsideLinks } from "./useOutsideLinks";
import { useSettingsShortcut } from "./useSettingsShortcut";

type OpenConversation = { conversation: Conversation; messages: Message[] };

function openConversationOf(answer: unknown): OpenConversation | null {
  if (typeof answer !== "object" || answer === null) return null;
  const { conversation, messages } = answer as { conversation?: unknown; messages?: unknown };
  if (typeof conversation !== "object" || conversation === null || !Array.isArray(messages)) return null;
  return { conversation: conversation as Conversation, messages: messages as Message[] };
}

/**
 * The root of the interface: the sign-in gate, the session's client, the account load, the in-memory route with
 * its pages, the settings dialog and the two roads of signing out. The window's own address never changes.
 */
export function App() {
  const serverUrl = serverConfig.serverUrl;

  const [token, setTokenState] = useState<string | null>(null);
  const [restoring, setRestoring] = useState(true);
  const [loaded, setLoaded] = useState(false);
  const [failed, setFailed] = useState(false);
  const [retryCount, setRetryCount] = useState(0);
  const [user, setUser] = useState<SessionUser | null>(null);
  const [reasoningAllowed, setReasoningAllowed] = useState<unknown>(undefined);
  const [visionEnabled, setVisionEnabled] = useState(false);
  const [hasPassword, setHasPassword] = useState(false);
  const [emailVerified, setEmailVerified] = useState(false);
  const [models, setModels] = useState<Model[]>([]);
  const [conversations, setConversations] = useState<Conversation[]>([]);
  const [path, setPath] = useState("/chat");
  const [conversationLoading, setConversationLoading] = useState(false);
  const [conversationFailed, setConversationFailed] = useState(false);
  const [openConversation, setOpenConversation] = useState<OpenConversation | null>(null);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [settingsSection, setSettingsSection] = useState("general");

  // Read by answers that arrive later: the token of the moment, the navigation number, the session's client.
  const tokenRef = useRef<string | null>(null);
  const navigationCounter = useRef(0);
  const clientRef = useRef<DesktopApiClient | null>(null);

  const setToken = useCallback((next: string | null) => {
    tokenRef.current = next;
    setTokenState(next);
  }, []);

  const signOutLocal = useCallback(() => {
    void clearToken();
    navigationCounter.current += 1;
    setConversationLoading(false);
    setConversationFailed(false);
    setToken(null);
    setUser(null);
    setOpenConversation(null);
    setEmailVerified(false);
    setPath("/chat");
    setLoaded(false);
    setSettingsOpen(false);
  }, [setToken]);

  const signOut = useCallback(() => {
    const current = tokenRef.current;
    if (current) void signOutDevice(serverUrl, current);
    signOutLocal();
  }, [serverUrl, signOutLocal]);

  // One client per token. A client that is no longer the session's signs nobody out.
  const client = useMemo(() => {
    if (!token) return null;
    // eslint-disable-next-line react-hooks/refs -- the client calls this back on a 401, never during render
    const made: DesktopApiClient = new DesktopApiClient(serverUrl, token, () => {
      if (clientRef.current === made) signOutLocal();
    });
    return made;
  }, [serverUrl, token, signOutLocal]);
  useLayoutEffect(() => {
    clientRef.current = client;
  }, [client]);

  useEffect(() => {
    let wanted = true;
    void loadToken().then((stored) => {
      if (!wanted) return;
      setToken(stored);
      setRestoring(false);
    });
    return () => {
      wanted = false;
    };
  }, [setToken]);

  // The account load of the current client; a load that a newer client, token or retry superseded writes nothing.
  useEffect(() => {
    if (!client || !token) return;
    let wanted = true;
    // A sign-out inside the load (a 401 of the client) ends it before React has re-rendered.
    const stillWanted = () => wanted && tokenRef.current === token;
    // eslint-disable-next-line react-hooks/set-state-in-effect -- a new client's load starts from a clean account state
    setLoaded(false);
    setFailed(false);
    loadAccount(serverUrl, token, client).then(
      (result) => {
        if (!stillWanted()) return;
        if (result.kind === "unauthorized") {
          signOutLocal();
          return;
        }
        const { me } = result;
        setUser(me.user);
        setReasoningAllowed(me.reasoningAllowed);
        setVisionEnabled(me.visionEnabled);
        setHasPassword(me.hasPassword);
        setEmailVerified(me.emailVerified);
        setModels(result.models);
        setConversations(result.conversations);
        setLoaded(true);
      },
      () => {
        if (!stillWanted()) return;
        setFailed(true);
        setLoaded(true);
      },
    );
    return () => {
      wanted = false;
    };
  }, [serverUrl, client, token, retryCount, signOutLocal]);

  const openSettings = useCallback((section: string = "general") => {
    setSettingsSection(section);
    setSettingsOpen(true);
  }, []);

  const refreshConversations = useCallback((from: DesktopApiClient) => {
    from.conversations.list().then(
      (list) => {
        // Only the session's own list: never the previous account's.
        if (clientRef.current === from) setConversations(list);
      },
      () => undefined,
    );
  }, []);

  // Pages keep this function past the session they got it from: it reads the session of the moment.
  const navigate = useCallback(
    (target: string) => {
      const client = clientRef.current;
      if (!client || !tokenRef.current) return;
      const before = activePathOf(target);
      if (before === "/settings") {
        openSettings(settingsSectionFor(hashAliasOf(target)));
        return;
      }
      const number = ++navigationCounter.current;
      setConversationFailed(false);
      setConversationLoading(false);
      if (chatRoutes.has(target)) {
        setPath(target);
        setOpenConversation(null);
        refreshConversations(client);
        return;
      }
      const conversationId = conversationIdOf(target);
      if (conversationId !== null) {
        setPath(target);
        setConversationLoading(true);
        setOpenConversation(null);
        const current = () => navigationCounter.current === number;
        client.conversations
          .get(conversationId)
          .then(
            (answer) => {
              if (!current()) return;
              const opened = openConversationOf(answer);
              if (opened) setOpenConversation(opened);
              else setConversationFailed(true);
            },
            () => {
              if (current()) setConversationFailed(true);
            },
          )
          .finally(() => {
            if (current()) setConversationLoading(false);
          });
        refreshConversations(client);
        return;
      }
      if (internalRoutes.has(before)) {
        setPath(target);
        return;
      }
      void openOnWeb(serverUrl, tokenRef.current, target);
    },
    [serverUrl, openSettings, refreshConversations],
  );

  const openGeneralSettings = useCallback(() => openSettings("general"), [openSettings]);
  useSettingsShortcut(token !== null, openGeneralSettings);
  useOutsideLinks();

  const onAuthed = useCallback(
    async (newToken: string) => {
      await saveToken(newToken);
      setToken(newToken);
    },
    [setToken],
  );

  const onExportDocument = useCallback(
    (format: DocumentFormat, title: string, markdown: string) => {
      void exportDocument(serverUrl, tokenRef.current ?? "", format, title, markdown);
    },
    [serverUrl],
  );

  const platform = useMemo(
    () =>
      // eslint-disable-next-line react-hooks/refs -- the platform navigates from handlers, never during render
      createDesktopPlatform({ navigate, replaceUrl: setPath, pathname: path, baseUrl: serverUrl, token: token ?? "" }),
    [navigate, path, serverUrl, token],
  );

  const activePath = activePathOf(path);
  const shell: Shell = { activePath, user: user ?? placeholderUser, onNavigate: navigate, onSignOut: signOut };

  if (conversationLoading || conversationFailed) {
    return <ConversationPage shell={shell} failed={conversationFailed} onRetry={() => navigate(path)} />;
  }
  if (restoring) return <LoadingScreen />;
  if (!token || !client) return <LoginScreen onAuthed={onAuthed} />;
  if (!loaded) return <LoadingScreen />;
  if (failed) return <OfflineCard serverUrl={serverUrl} onRetry={() => setRetryCount((count) => count + 1)} />;

  const email = shell.user.email;
  let page;
  if (activePath === "/code") {
    page = null;
  } else if (activePath === "/library") {
    page = (
      <LibraryPage
        serverUrl={serverUrl}
        token={token}
        onUnauthorized={signOutLocal}
        onOpenConversation={(id) => navigate(`/chat/${id}`)}
        shell={shell}
      />
    );
  } else if (activePath === "/profile") {
    page = (
      <ProfilePage
        serverUrl={serverUrl}
        token={token}
        shell={shell}
        onUnauthorized={signOutLocal}
        onEdit={() => openSettings("general")}
      />
    );
  } else {
    page = (
      <TransportProvider transport={client}>
        <PlatformProvider adapter={platform}>
          <ChatScreen
            initialMode={chatModeFor(activePath)}
            headerLabel="Nova conversa"
            renderSidebarHeader={(collapsed, toggle) => (
              <SidebarToolbar collapsed={collapsed} onToggle={toggle} active="chat" onNavigate={navigate} />
            )}
            renderHeader={(header) => <ToolbarSlot>{header}</ToolbarSlot>}
            user={shell.user}
            models={models}
            conversations={conversations}
            visionEnabled={visionEnabled}
            {...(reasoningAllowed !== undefined ? { reasoningAllowed } : {})}
            showDeveloper={false}
            {...(openConversation
              ? { initialConversation: openConversation.conversation, initialMessages: openConversation.messages }
              : {})}
            onSignOut={signOut}
            onOpenSettings={(alias) => openSettings(settingsSectionFor(alias))}
            onExportDocument={onExportDocument}
          />
        </PlatformProvider>
      </TransportProvider>
    );
  }

  return (
    <TaskBrowserProvider key={email} serverUrl={serverUrl} token={token}>
      <div hidden={activePath !== "/code"}>
        <PlatformProvider adapter={platform}>
          <CodeWorkspaces
            key={email}
            visible={activePath === "/code"}
            serverUrl={serverUrl}
            token={token}
            user={shell.user}
            shell={shell}
            onUnauthorized={signOutLocal}
          />
        </PlatformProvider>
      </div>
      {page}
      {activePath !== "/code" ? <TaskBrowserApprovalCard /> : null}
      <SettingsDialog
        open={settingsOpen}
        section={settingsSection}
        onClose={() => setSettingsOpen(false)}
        serverUrl={serverUrl}
        token={token}
        user={shell.user}
        hasPassword={hasPassword}
        emailVerified={emailVerified}
        onUnauthorized={signOutLocal}
        onOpenWeb={(webPath) => void openOnWeb(serverUrl, token, webPath)}
        onOpenConversation={(id) => navigate(`/chat/${id}`)}
        onConversationsChanged={() => {
          if (clientRef.current) refreshConversations(clientRef.current);
        }}
      />
    </TaskBrowserProvider>
  );
}
