import { useCallback, useMemo } from "react";
import { ChatScreen } from "../chat/ChatScreen";
import { LoginScreen } from "../session/LoginScreen";
import { TaskBrowserApprovalCard } from "../taskbrowser/TaskBrowserApprovalCard";
import { TaskBrowserProvider } from "../taskbrowser/TaskBrowserProvider";
import {
  openOnWeb,
  serverConfig,
  LoadingScreen,
  ToolbarSlot,
  SidebarToolbar,
  createDesktopPlatform,
  PlatformProvider,
  TransportProvider,
  type DocumentFormat,
  placeholderUser,
  type Shell,
  useLazyModule,
} from "../foundation";
import { ConversationPage } from "./ConversationPage";
import { exportDocument } from "./exportDocument";
import {
  LazyCodeWorkspaces,
  LazyLibraryPage,
  LazyProfilePage,
  LazySettingsDialog,
  settingsDialogModule,
} from "./lazyScreens";
import { OfflineCard } from "./OfflineCard";
import { activePathOf, chatModeFor } from "./routes";
import { settingsSectionFor } from "./settingsSectionFor";
import { useAccount } from "./useAccount";
import { useAccountLoad } from "./useAccountLoad";
import { useNavigate } from "./useNavigate";
import { useOutsideLinks } from "./useOutsideLinks";
import { useRefreshConversations } from "./useRefreshConversations";
import { useRoute } from "./useRoute";
import { useSession } from "./useSession";
import { useSettingsDialog } from "./useSettingsDialog";
import { useSettingsShortcut } from "./useSettingsShortcut";

/**
 * The root of the interface: the sign-in gate, the session's client, the account load, the in-memory route with
 * its pages, the settings dialog and the two roads of signing out. The window's own address never changes.
 */
export function App() {
  const serverUrl = serverConfig.serverUrl;

  const settings = useSettingsDialog();
  const route = useRoute();
  const account = useAccount();
  const session = useSession(serverUrl, () => {
    route.reset();
    account.reset();
    settings.close();
  });
  useAccountLoad(serverUrl, session, account);
  const { token, restoring, client, tokenRef, clientRef, signOutLocal, signOut, onAuthed } = session;
  const { openSettings } = settings;
  // The dialog is mounted from its first opening on, and then stays, closed, as it always was before.
  const settingsLoaded = useLazyModule(settingsDialogModule, false).value !== null;
  const { path, setPath, conversationLoading, conversationFailed, openConversation } = route;
  const { loaded, failed, user, models, conversations } = account;

  const refreshConversations = useRefreshConversations(clientRef, account.setConversations);
  const navigate = useNavigate({ serverUrl, session, route, openSettings, refreshConversations });

  const openGeneralSettings = useCallback(() => openSettings("general"), [openSettings]);
  useSettingsShortcut(token !== null, openGeneralSettings);
  useOutsideLinks();

  const onExportDocument = useCallback(
    (format: DocumentFormat, title: string, markdown: string) => {
      void exportDocument(serverUrl, tokenRef.current ?? "", format, title, markdown);
    },
    [serverUrl, tokenRef],
  );

  const platform = useMemo(
    () =>
      createDesktopPlatform({ navigate, replaceUrl: setPath, pathname: path, baseUrl: serverUrl, token: token ?? "" }),
    [navigate, setPath, path, serverUrl, token],
  );

  const activePath = activePathOf(path);
  const shell: Shell = { activePath, user: user ?? placeholderUser, onNavigate: navigate, onSignOut: signOut };

  if (conversationLoading || conversationFailed) {
    return <ConversationPage shell={shell} failed={conversationFailed} onRetry={() => navigate(path)} />;
  }
  if (restoring) return <LoadingScreen />;
  if (!token || !client) return <LoginScreen onAuthed={onAuthed} />;
  if (!loaded) return <LoadingScreen />;
  if (failed) return <OfflineCard serverUrl={serverUrl} onRetry={account.retry} />;

  const email = shell.user.email;
  let page;
  if (activePath === "/code") {
    page = null;
  } else if (activePath === "/library") {
    page = (
      <LazyLibraryPage
        serverUrl={serverUrl}
        token={token}
        onUnauthorized={signOutLocal}
        onOpenConversation={(id) => navigate(`/chat/${id}`)}
        shell={shell}
      />
    );
  } else if (activePath === "/profile") {
    page = (
      <LazyProfilePage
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
            visionEnabled={account.visionEnabled}
            {...(account.reasoningAllowed !== undefined ? { reasoningAllowed: account.reasoningAllowed } : {})}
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
          <LazyCodeWorkspaces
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
      {settings.open || settingsLoaded ? (
        <LazySettingsDialog
          open={settings.open}
          section={settings.section}
          onClose={settings.close}
          serverUrl={serverUrl}
          token={token}
          user={shell.user}
          hasPassword={account.hasPassword}
          emailVerified={account.emailVerified}
          onUnauthorized={signOutLocal}
          onOpenWeb={(webPath) => void openOnWeb(serverUrl, token, webPath)}
          onOpenConversation={(id) => navigate(`/chat/${id}`)}
          onConversationsChanged={() => {
            if (clientRef.current) refreshConversations(clientRef.current);
          }}
        />
      ) : null}
    </TaskBrowserProvider>
  );
}
