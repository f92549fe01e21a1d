import { ListChecks, X } from "lucide-react";
import { useContext, useEffect, useId, useRef, useState } from "react";
import { TransportContext, useFocusTrap } from "../../foundation";
import { ScheduleList } from "../schedules/ScheduleList";
import { useOnReturn } from "../useOnReturn";
import { SessionsTab } from "./SessionsTab";
import type { TasksPanelApi } from "./tasksPanelApi";
import { TasksTabBar, tabId, tabPanelId } from "./TasksTabBar";
import { tasksTexts, type TasksTab } from "./tasksTexts";
import { useSessionAudit } from "./useSessionAudit";
import { useSessionList } from "./useSessionList";

export type WorkTasksPanelProps = {
  onClose: () => void;
  /** Opens a session's or a run's conversation. */
  onOpen: (conversationId: string) => void;
  /** "agendadas" opens on the schedules when the service keeps them. */
  separadorInicial?: TasksTab;
};

const noService: TasksPanelApi = {};

/** The "Tarefas" dialog: the user's task sessions with filters, paging and audit, and the scheduled tasks. */
export function WorkTasksPanel({ onClose, onOpen, separadorInicial = "sessoes" }: WorkTasksPanelProps) {
  const transport = useContext(TransportContext);
  // The client types its answers as plain JSON; the dialog reads them as they come.
  const api = (transport as TasksPanelApi | null) ?? noService;
  const hasSchedules = api.work?.agendamentos !== undefined;
  const [tab, setTab] = useState<TasksTab>(hasSchedules ? separadorInicial : "sessoes");
  const list = useSessionList(api);
  const audit = useSessionAudit(api, list.fail);
  const dialog = useRef<HTMLDivElement>(null);
  const closeButton = useRef<HTMLButtonElement>(null);
  const titleId = useId();

  useFocusTrap(dialog, { aoEscape: onClose });
  useEffect(() => {
    closeButton.current?.focus();
  }, []);

  useOnReturn(() => {
    if (tab === "sessoes") list.reload();
  });

  const shown: TasksTab = hasSchedules ? tab : "sessoes";
  const panelProps = hasSchedules
    ? { role: "tabpanel", id: tabPanelId(shown), "aria-labelledby": tabId(shown) }
    : { id: tabPanelId("sessoes") };
  return (
    <div
      className="vn-modal-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div ref={dialog} className="vn-modal vn-work-tasks" role="dialog" aria-modal="true" aria-labelledby={titleId}>
        <div className="vn-modal-head">
          <h2 className="vn-modal-title" id={titleId}>
            <ListChecks size={16} aria-hidden="true" />
            {tasksTexts.title}
          </h2>
          <button
            ref={closeButton}
            type="button"
            className="vn-modal-close"
            aria-label={tasksTexts.close}
            title={tasksTexts.close}
            onClick={onClose}
          >
            <X size={16} aria-hidden="true" />
          </button>
        </div>
        {hasSchedules ? <TasksTabBar tab={shown} onSelect={setTab} /> : null}
        <div className="vn-work-tabpanel" {...panelProps}>
          {shown === "sessoes" ? (
            <SessionsTab list={list} audit={audit} onOpen={onOpen} />
          ) : (
            <ScheduleList onOpen={onOpen} />
          )}
        </div>
      </div>
    </div>
  );
}
