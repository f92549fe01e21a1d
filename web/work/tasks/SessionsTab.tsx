import { Loader2 } from "lucide-react";
import { SessionRow } from "./SessionRow";
import { sessionFilters, tasksTexts } from "./tasksTexts";
import type { SessionAudit } from "./useSessionAudit";
import type { SessionList } from "./useSessionList";

export type SessionsTabProps = {
  list: SessionList;
  audit: SessionAudit;
  onOpen: (conversationId: string) => void;
};

/** The sessions tab: the filters, then the list with its notes and "Mostrar mais". */
export function SessionsTab({ list, audit, onOpen }: SessionsTabProps) {
  const { sessoes, failed, loading } = list;
  return (
    <>
      <div className="vn-chat-work-toggle vn-work-tasks-filters" role="group" aria-label={tasksTexts.filters}>
        {sessionFilters.map((filter) => (
          <button
            key={filter.id}
            type="button"
            aria-pressed={list.filtro === filter.id}
            onClick={() => list.selectFilter(filter.id)}
          >
            {filter.label}
          </button>
        ))}
      </div>
      {failed ? (
        <p className="vn-work-tasks-note" role="alert">
          {tasksTexts.loadFailed}
          <button type="button" className="vn-work-link" onClick={list.reload}>
            {tasksTexts.retry}
          </button>
        </p>
      ) : null}
      {sessoes === null ? (
        failed ? null : (
          <p className="vn-work-tasks-note" role="status">
            <Loader2 size={14} className="vn-work-spin" aria-hidden="true" />
            {tasksTexts.loading}
          </p>
        )
      ) : sessoes.length === 0 ? (
        failed ? null : (
          <p className="vn-work-tasks-note">{list.filtro === "todas" ? tasksTexts.emptyAll : tasksTexts.emptyFilter}</p>
        )
      ) : (
        <ul className="vn-work-tasks-list">
          {sessoes.map((item) => (
            <SessionRow
              key={item.id}
              item={item}
              onOpen={onOpen}
              audit={audit.shown?.id === item.id ? audit.shown : null}
              onToggleAudit={audit.toggle}
            />
          ))}
        </ul>
      )}
      {sessoes !== null && list.nextCursor !== null ? (
        <button type="button" className="vn-work-more" disabled={loading} onClick={list.loadMore}>
          {loading ? tasksTexts.moreLoading : tasksTexts.more}
        </button>
      ) : null}
    </>
  );
}
