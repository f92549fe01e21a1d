import { Loader2, ScrollText } from "lucide-react";
import { memo } from "react";
import { AuditLog } from "../activity/AuditLog";
import { relativeTime } from "./relativeTime";
import { sessionConversation, sessionStateLine, sessionTitle, type SessionItem } from "./sessionRecords";
import type { ShownAudit } from "./useSessionAudit";
import { tasksTexts } from "./tasksTexts";

export type SessionRowProps = {
  item: SessionItem;
  onOpen: (conversationId: string) => void;
  /** The audit log when it is this session's. */
  audit: ShownAudit | null;
  /** Null when the service keeps no audit: no log button. */
  onToggleAudit: ((sessionId: string) => void) | null;
};

const attribute = (value: unknown): string | undefined => (typeof value === "string" ? value : undefined);

/** One session of the list: its button opens the session's conversation; the log button shows its audit below. */
export const SessionRow = memo(function SessionRow({ item, onOpen, audit, onToggleAudit }: SessionRowProps) {
  const titulo = sessionTitle(item);
  const conversationId = sessionConversation(item);
  const when = typeof item.atualizadaEm === "string" ? item.atualizadaEm : "";
  const time = relativeTime(when);
  return (
    <li data-estado={attribute(item.estado)} data-motivo={attribute(item.motivo)}>
      <button
        type="button"
        className="vn-work-task-open"
        disabled={conversationId === null}
        onClick={() => {
          if (conversationId !== null) onOpen(conversationId);
        }}
      >
        <span className="vn-work-task-main">
          <strong>{titulo}</strong>
          {time ? <time dateTime={when}>{time}</time> : null}
        </span>
        <span className="vn-work-task-estado">
          <span className="vn-work-task-dot" aria-hidden="true" />
          {sessionStateLine(item)}
        </span>
      </button>
      {onToggleAudit ? (
        <button
          type="button"
          className="vn-work-task-log"
          aria-label={tasksTexts.logOf(titulo)}
          title={tasksTexts.log}
          aria-expanded={audit !== null}
          onClick={() => onToggleAudit(item.id)}
        >
          <ScrollText size={16} aria-hidden="true" />
        </button>
      ) : null}
      {audit === null ? null : audit.entradas === null ? (
        <p className="vn-work-tasks-note vn-work-task-audit-loading" role="status">
          <Loader2 size={14} className="vn-work-spin" aria-hidden="true" />
          {tasksTexts.loading}
        </p>
      ) : (
        <AuditLog entradas={audit.entradas} />
      )}
    </li>
  );
});
