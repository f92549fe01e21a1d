import { useState } from "react";
import { PortalsEnabledContext, type SessionUser, type Shell } from "../foundation";
import { folderName } from "./recentProjects";
import { CodeScreen } from "./screen/CodeScreen";
import type { CodeWorkspace } from "./screen/codeScreenTypes";
import { readWorkspaces, saveWorkspaces } from "./workspaceList";

export type CodeWorkspacesProps = {
  visible: boolean;
  serverUrl: string;
  token: string;
  user: SessionUser;
  shell: Shell;
  onUnauthorized: () => void;
};

/**
 * The coding page: the home screen and one screen per session opened since the page was mounted, all kept mounted
 * so that a task goes on while another one is shown. Only the shown one reaches the title bar.
 */
export function CodeWorkspaces({ visible, serverUrl, token, user, shell, onUnauthorized }: CodeWorkspacesProps) {
  const email = user.email;
  const [sessions, setSessions] = useState<CodeWorkspace[]>(() => readWorkspaces(email));
  const [opened, setOpened] = useState<string[]>([]);
  const [active, setActive] = useState<string | null>(null);

  const changeSessions = (change: (list: CodeWorkspace[]) => CodeWorkspace[]) => {
    setSessions((list) => {
      const next = change(list);
      saveWorkspaces(email, next);
      return next;
    });
  };

  const selectSession = (session: CodeWorkspace) => {
    changeSessions((list) => (list.some((entry) => entry.id === session.id) ? list : [session, ...list]));
    setOpened((ids) => (ids.includes(session.id) ? ids : [...ids, session.id]));
    setActive(session.id);
  };

  const openProject = (folder: string, isNew = false) => {
    const existing = isNew ? undefined : sessions.find((session) => session.cwd === folder);
    selectSession(existing ?? { id: crypto.randomUUID(), cwd: folder, title: folderName(folder), at: Date.now() });
  };

  const setTitle = (id: string, title: string) => {
    changeSessions((list) => list.map((entry) => (entry.id === id ? { ...entry, title, at: Date.now() } : entry)));
  };

  const screenProps = {
    serverUrl,
    token,
    user,
    shell,
    onUnauthorized,
    account: email,
    workspaceSessions: sessions,
    onOpenProject: openProject,
    onSelectSession: selectSession,
    onSessionTitle: setTitle,
  };

  return (
    <>
      <PortalsEnabledContext.Provider value={visible && active === null}>
        <div className="vn-code-screen-slot" hidden={active !== null}>
          <CodeScreen {...screenProps} />
        </div>
      </PortalsEnabledContext.Provider>
      {opened.map((id) => {
        const session = sessions.find((entry) => entry.id === id);
        if (!session) return null;
        return (
          <PortalsEnabledContext.Provider key={id} value={visible && active === id}>
            <div className="vn-code-screen-slot" hidden={active !== id}>
              <CodeScreen {...screenProps} initialSession={session} />
            </div>
          </PortalsEnabledContext.Provider>
        );
      })}
    </>
  );
}
