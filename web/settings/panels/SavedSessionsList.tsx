import { Trash2 } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { useInlineConfirm, type SavedBrowserSession } from "../../foundation";
import { hostOf, readSavedSessions, sessionLine, type SavedSession } from "./workSettingsModel";
import { sessionTexts } from "./panelTexts";

export type SavedSessionsApi = {
  list: () => Promise<SavedBrowserSession[]>;
  update: (id: string, enabled: boolean) => Promise<void>;
  remove: (id: string) => Promise<void>;
};

/** The site logins the task service keeps: each used in new tasks or not, and deleted after a confirmation. */
export function SavedSessionsList({ api, className }: { api: SavedSessionsApi; className?: string }) {
  const [sessions, setSessions] = useState<SavedSession[] | null>(null);
  const [busy, setBusy] = useState<string | null>(null);
  // A removed row takes its button away: the focus goes to the list's section.
  const section = useRef<HTMLElement>(null);
  const confirm = useInlineConfirm<string>({ fallbackFocus: () => section.current });
  const confirming = confirm.asking;
  const [message, setMessage] = useState("");
  const alive = useRef(true);
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  // A load replaces the list; a failed one keeps what was there, or shows an empty list.
  const load = useCallback(
    (clearMessage: boolean) =>
      api.list().then(
        (answer) => {
          if (!alive.current) return;
          setSessions(readSavedSessions(answer));
          if (clearMessage) setMessage("");
        },
        () => {
          if (!alive.current) return;
          setMessage(sessionTexts.loadFailed);
          setSessions((current) => current ?? []);
        },
      ),
    [api],
  );

  useEffect(() => {
    void load(true);
  }, [load]);

  const toggle = async (id: string, enabled: boolean) => {
    setBusy(id);
    setSessions((list) => list?.map((session) => (session.id === id ? { ...session, enabled } : session)) ?? list);
    try {
      await api.update(id, enabled);
    } catch {
      // The list is read again; the failure stays on screen after it.
      await load(false);
      if (alive.current) setMessage(sessionTexts.switchFailed);
    } finally {
      if (alive.current) setBusy(null);
    }
  };

  const remove = async (id: string) => {
    setBusy(id);
    try {
      await api.remove(id);
      if (!alive.current) return;
      setSessions((list) => list?.filter((session) => session.id !== id) ?? list);
      confirm.dismiss(id);
    } catch {
      if (alive.current) setMessage(sessionTexts.removeFailed);
    } finally {
      if (alive.current) setBusy(null);
    }
  };

  let body;
  if (sessions === null) body = <p className="vn-def-nota">{sessionTexts.loading}</p>;
  else if (sessions.length === 0) body = <p className="vn-def-nota">{sessionTexts.empty}</p>;
  else
    body = (
      <ul className="vn-def-lista">
        {sessions.map((session) => {
          const host = hostOf(session.origin);
          return (
            <li key={session.id}>
              <span className="vn-def-lista-texto">
                <strong>{host}</strong>
                <small>{sessionLine(session)}</small>
              </span>
              <label className="vn-work-sessions-toggle">
                <input
                  type="checkbox"
                  role="switch"
                  checked={session.enabled}
                  disabled={busy === session.id}
                  aria-label={sessionTexts.useName(host)}
                  onChange={(event) => void toggle(session.id, event.currentTarget.checked)}
                />
                <span>{sessionTexts.use}</span>
              </label>
              {confirming === session.id ? (
                <span {...confirm.confirmProps} className="vn-work-sessions-confirm">
                  <button type="button" onClick={() => confirm.dismiss()}>
                    {sessionTexts.cancel}
                  </button>
                  <button
                    type="button"
                    className="is-danger"
                    disabled={busy === session.id}
                    onClick={() => void remove(session.id)}
                  >
                    {sessionTexts.confirm}
                  </button>
                </span>
              ) : (
                <button
                  ref={confirm.askerRef(session.id)}
                  type="button"
                  aria-label={sessionTexts.removeName(host)}
                  onClick={() => confirm.ask(session.id)}
                >
                  <Trash2 size={14} aria-hidden="true" />
                  {sessionTexts.remove}
                </button>
              )}
            </li>
          );
        })}
      </ul>
    );

  return (
    <section
      ref={section}
      className={className === undefined ? "vn-work-sessions" : `vn-work-sessions ${className}`}
      aria-labelledby="vn-work-sessions-title"
      tabIndex={-1}
    >
      <div className="vn-def-bloco-titulo">
        <strong id="vn-work-sessions-title">{sessionTexts.title}</strong>
        <small>{sessionTexts.sub}</small>
      </div>
      {body}
      {message !== "" ? (
        <p className="vn-def-nota" role="alert">
          {message}
        </p>
      ) : null}
    </section>
  );
}
