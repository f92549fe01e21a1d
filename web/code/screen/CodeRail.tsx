import { Folder, Search, SquarePen, X } from "lucide-react";
import type { RecentProject } from "../recentProjects";
import { relativeAge } from "../relativeAge";
import { presenceTexts, removeRecentLabel } from "./codeScreenTexts";
import type { CodeWorkspace } from "./codeScreenTypes";

export type CodeRailProps = {
  sessions: readonly CodeWorkspace[];
  activeSessionId: string | null;
  search: string;
  onSearch: (text: string) => void;
  onSelectSession: (session: CodeWorkspace) => void;
  remote: { online: boolean; error: string | null } | null;
  recents: readonly RecentProject[];
  folder: string | null;
  now: number;
  locked: boolean;
  onOpenRecent: (path: string) => void;
  onRemoveRecent: (path: string) => void;
};

export function CodeRail(props: CodeRailProps) {
  const wanted = props.search.trim().toLowerCase();
  const sessions = props.sessions.filter((session) => `${session.title} ${session.cwd}`.toLowerCase().includes(wanted));
  const { remote } = props;
  return (
    <>
      {props.sessions.length > 0 ? (
        <>
          <p className="vn-rail-label">Sessões</p>
          <label className="vn-code-session-search">
            <Search size={14} aria-hidden="true" />
            <input
              type="search"
              aria-label="Pesquisar sessões e projetos"
              placeholder="Pesquisar sessões…"
              value={props.search}
              onChange={(event) => props.onSearch(event.target.value)}
            />
          </label>
          {wanted !== "" && sessions.length === 0 ? <p className="vn-rail-empty">Nenhuma sessão encontrada.</p> : null}
          {sessions.map((session) => (
            <button
              key={session.id}
              type="button"
              className={session.id === props.activeSessionId ? "vn-nav-item is-active" : "vn-nav-item"}
              title={session.cwd}
              onClick={() => props.onSelectSession(session)}
            >
              <SquarePen size={14} aria-hidden="true" />
              <span className="vn-nav-label">{session.title}</span>
            </button>
          ))}
        </>
      ) : null}
      {remote ? (
        <p className="vn-rail-empty" title={remote.error ?? presenceTexts.hint}>
          {remote.online
            ? presenceTexts.online
            : remote.error !== null
              ? presenceTexts.error
              : presenceTexts.connecting}
        </p>
      ) : null}
      <p className="vn-rail-label">Projetos recentes</p>
      {props.recents.length === 0 ? <p className="vn-rail-empty">As pastas que abrires ficam aqui.</p> : null}
      {props.recents.map((project) => (
        <div
          key={project.path}
          className={project.path === props.folder ? "vn-project-row is-active" : "vn-project-row"}
        >
          <button
            type="button"
            title={project.path}
            disabled={props.locked}
            onClick={() => props.onOpenRecent(project.path)}
          >
            <Folder size={16} aria-hidden="true" />
            <span>
              <strong>{project.name}</strong>
              <small>{relativeAge(project.at, props.now)}</small>
            </span>
          </button>
          <button
            type="button"
            title="Remover dos recentes"
            aria-label={removeRecentLabel(project.name)}
            onClick={() => props.onRemoveRecent(project.path)}
          >
            <X size={13} aria-hidden="true" />
          </button>
        </div>
      ))}
    </>
  );
}
