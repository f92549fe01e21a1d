import { useCallback, useRef, useState } from "react";
import { PortalsEnabledContext, type SessionUser, type Shell } from "../../foundation";
import { isProjectApproved } from "../nativeCode";
import { folderName, readRecentProjects } from "../recentProjects";
import { createCodeSessionMirror } from "../mirror/CodeSessionMirror";
import type { CreateCodeMirror } from "../screen/codeMirror";
import { CodeScreen } from "../screen/CodeScreen";
import type { CodeWorkspace } from "../screen/codeScreenTypes";
import { OpenRequests } from "./openRequests";
import { createComputerPresence, type CreatePresence, type SessionOpenRequest } from "./presenceTypes";
import { useComputerPresence, type PresenceState } from "./useComputerPresence";
import { useKeptSessionUpload } from "./useKeptSessionUpload";
import { firstWorkspaces, presenceProjects, saveWorkspaces } from "./workspaceList";
import {
  appClosedText,
  appClosingText,
  folderNotApprovedText,
  listFullText,
  openTimedOutText,
  unknownResumeText,
} from "./workspacesTexts";

export type CodeWorkspacesProps = {
  visible: boolean;
  serverUrl: string;
  token: string;
  user: SessionUser;
  shell: Shell;
  onUnauthorized: () => void;
  /** The presence and the screens' mirrors; tests hand in their own. */
  createPresence?: CreatePresence;
  createMirror?: CreateCodeMirror;
};

type Remote = { online: boolean; error: string | null };

/**
 * The coding page: the home screen and one screen per session opened since the page was mounted, all kept mounted
 * so that a task goes on while another one is shown. Only the shown one reaches the title bar. It also keeps this
 * computer present for the account's other devices and uploads the kept sessions.
 */
export function CodeWorkspaces(props: CodeWorkspacesProps) {
  const { visible, serverUrl, token, user, shell, onUnauthorized } = props;
  const createPresence = props.createPresence ?? createComputerPresence;
  const createMirror = props.createMirror ?? createCodeSessionMirror;
  const email = user.email;
  const [sessions, setSessions] = useState<CodeWorkspace[]>(() => firstWorkspaces(email, readRecentProjects()));
  const sessionsRef = useRef(sessions);
  const [opened, setOpened] = useState<string[]>([]);
  const [active, setActive] = useState<string | null>(null);
  const [computerId, setComputerId] = useState<string | null>(null);
  const [remote, setRemote] = useState<Remote>({ online: false, error: null });
  const mirrorIds = useRef(new Map<string, string>());
  const [openRequests] = useState(() => new OpenRequests(openTimedOutText));

  // Every change of the list is written at once; the ref lets requests from other devices see it before a render.
  const changeSessions = useCallback(
    (next: CodeWorkspace[]) => {
      sessionsRef.current = next;
      setSessions(next);
      if (!saveWorkspaces(email, next)) setRemote((state) => ({ ...state, error: listFullText }));
    },
    [email],
  );

  const selectSession = useCallback(
    (session: CodeWorkspace, activate = true) => {
      if (!sessionsRef.current.some((entry) => entry.id === session.id)) {
        changeSessions([session, ...sessionsRef.current]);
      }
      setOpened((ids) => (ids.includes(session.id) ? ids : [...ids, session.id]));
      if (activate) setActive(session.id);
    },
    [changeSessions],
  );

  const openProject = useCallback(
    (folder: string, isNew = false) => {
      const existing = isNew ? undefined : sessionsRef.current.find((session) => session.cwd === folder);
      selectSession(existing ?? { id: crypto.randomUUID(), cwd: folder, title: folderName(folder), at: Date.now() });
    },
    [selectSession],
  );

  const setTitle = useCallback(
    (id: string, title: string) => {
      changeSessions(
        sessionsRef.current.map((entry) => (entry.id === id ? { ...entry, title, at: Date.now() } : entry)),
      );
    },
    [changeSessions],
  );

  const sessionReady = useCallback(
    (clientSessionId: string, mirrorSessionId: string) => {
      mirrorIds.current.set(clientSessionId, mirrorSessionId);
      openRequests.answer(clientSessionId, mirrorSessionId);
    },
    [openRequests],
  );

  const openSession = async (request: SessionOpenRequest, id: string, live: () => boolean): Promise<string> => {
    setComputerId(id);
    const sessionId = request.clientSessionId;
    const kept = sessionsRef.current.find((entry) => entry.id === sessionId);
    if (request.resume && !kept) throw new Error(unknownResumeText);
    if (!(await isProjectApproved(request.projectId))) throw new Error(folderNotApprovedText);
    if (!live()) throw new Error(appClosingText);
    const known = mirrorIds.current.get(sessionId);
    if (known !== undefined) return known;
    // Looked up again: the list may have changed while the folder was checked.
    const session = sessionsRef.current.find((entry) => entry.id === sessionId) ?? {
      id: sessionId,
      cwd: request.projectId,
      title: folderName(request.projectId),
      at: Date.now(),
    };
    const answer = openRequests.wait(sessionId);
    selectSession(session, false);
    return answer;
  };

  useComputerPresence({
    serverUrl,
    token,
    email,
    createPresence,
    projects: () => presenceProjects(sessionsRef.current, readRecentProjects()),
    openSession,
    onPolled: (state: PresenceState) => {
      if (state.id !== null) setComputerId(state.id);
      // The same state keeps its object, so the screens do not render again every poll.
      setRemote((current) =>
        current.online === state.online && current.error === state.error
          ? current
          : { online: state.online, error: state.error },
      );
    },
    onStop: () => {
      openRequests.rejectAll(appClosedText);
    },
  });

  useKeptSessionUpload({
    serverUrl,
    token,
    account: email,
    computerId,
    sessions,
    onError: (text) => {
      setRemote((state) => ({ ...state, error: text }));
    },
  });

  const screenProps = {
    serverUrl,
    token,
    user,
    shell,
    onUnauthorized,
    account: email,
    computerId,
    remote,
    workspaceSessions: sessions,
    onOpenProject: openProject,
    onSelectSession: selectSession,
    onSessionReady: sessionReady,
    onSessionTitle: setTitle,
    createMirror,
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
