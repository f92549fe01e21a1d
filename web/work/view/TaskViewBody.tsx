import { useCallback, useMemo, useRef, useState } from "react";
import { MarkdownView } from "../../chat/markdown/MarkdownView";
import { ScreenshotLightbox } from "../cards/ScreenshotLightbox";
import { FileList } from "../files/FileList";
import { BrowserThumb } from "../live/BrowserThumb";
import type { WorkFile } from "../records";
import { ScheduleProposalCard } from "../schedules/ScheduleProposalCard";
import { documentOffers, offlineNotice } from "../texts";
import { deriveTaskDisplay } from "./deriveTaskDisplay";
import { TakeoverCard } from "./TakeoverCard";
import { TaskActivity } from "./TaskActivity";
import { TaskBrowserViewer } from "./TaskBrowserViewer";
import { TaskExtras } from "./TaskExtras";
import { TaskFollowUps } from "./TaskFollowUps";
import { TaskHeader } from "./TaskHeader";
import { TaskMeta } from "./TaskMeta";
import { TaskNote } from "./TaskNote";
import { TaskNotices } from "./TaskNotices";
import { TaskProgress } from "./TaskProgress";
import { TaskPrompts } from "./TaskPrompts";
import { TaskResult } from "./TaskResult";
import { taskFileApi, thumbState } from "./taskSections";
import type { TaskViewApi } from "./taskViewApi";
import { filesVersion } from "./taskViewState";
import { useTaskAttention } from "./useTaskAttention";
import { useTaskEngine } from "./useTaskEngine";
import { useTaskHandoff } from "./useTaskHandoff";
import { useTaskShortcuts } from "./useTaskShortcuts";
import { viewTexts } from "./viewTexts";

export type TaskViewBodyProps = {
  taskId: string;
  api: TaskViewApi;
  fallback: string;
  aoVivo?: boolean;
  onEditar?: (texto: string) => void;
};

/** One task's view, from top to bottom; each section draws itself from the engine's state and view. */
export function TaskViewBody({ taskId, api, fallback, aoVivo = true, onEditar }: TaskViewBodyProps) {
  const { state, view, actions, visible, viewer, setViewer, dispatch } = useTaskEngine(api, taskId);
  const root = useRef<HTMLDivElement>(null);
  const [lightbox, setLightbox] = useState(false);
  const [fileToOpen, setFileToOpen] = useState<string | null>(null);
  const [createdFiles, setCreatedFiles] = useState<WorkFile[]>([]);
  const task = state.task;
  const live = aoVivo ? api.workLive : undefined;
  const work = api.work;

  useTaskAttention(taskId, view?.attention ?? null, view?.noticeState ?? null, visible);
  const goal = task?.goal ?? "";
  const edit = useCallback(() => {
    if (onEditar && goal) onEditar(goal);
  }, [onEditar, goal]);
  useTaskShortcuts(root, view?.isCurrent ?? false, view && !view.working && goal && onEditar ? edit : null);
  const handedBackMode = useTaskHandoff(task, view, state.session);
  // The file views load on a new client: one per session, not one per render.
  const knownSession = task?.sessionId ?? null;
  const fileApi = useMemo(() => taskFileApi(work, knownSession), [work, knownSession]);

  if (task === null || view === null) {
    const failed = state.actionError !== "" || state.disconnected;
    return (
      <div className="vn-work-reply" data-work-task={taskId} ref={root}>
        <MarkdownView text={fallback} />
        {failed ? (
          <p className="vn-work-status" role="status">
            <span className="vn-work-status-label">{state.actionError || offlineNotice}</span>{" "}
            <button type="button" className="vn-work-link" onClick={() => dispatch({ type: "recarregar" })}>
              {viewTexts.retryRead}
            </button>
          </p>
        ) : null}
      </div>
    );
  }

  const display = deriveTaskDisplay(task, view, state.log.events, state.plan, state.log.liveOutput, createdFiles);
  const { sessionId, screenshot } = task;
  const { working } = view;
  const { busy, plan } = state;
  const events = state.log.events;
  const browserUsed = !display.noBrowser;
  const pageUrl = state.liveState?.pagina ?? task.url;
  const openThumb = () => {
    if (live) setViewer(working ? "vivo" : "replay");
    else if (screenshot) setLightbox(true);
  };
  const thumb =
    screenshot || live ? (
      <BrowserThumb screenshot={screenshot} url={pageUrl} estado={thumbState(view)} onOpen={openThumb} />
    ) : null;
  const extras = (
    <TaskExtras
      mode={sessionId !== null ? (handedBackMode ?? task.approvalMode) : null}
      onToggleAudit={work?.audit && sessionId !== null ? actions.toggleAudit : undefined}
      auditEntries={actions.auditEntries}
    />
  );
  const hasActivity = display.lines.length > 0 || plan.length > 0 || sessionId !== null;

  return (
    <div className="vn-work-reply" data-work-task={taskId} data-estado={view.displayState} ref={root}>
      <TaskHeader
        view={view}
        display={display}
        refreshing={state.refreshing}
        busy={busy}
        onStop={working && work?.decide ? () => actions.decide("stop") : undefined}
      />
      {working ? <TaskMeta task={task} /> : null}
      <TaskProgress
        working={working}
        display={display}
        plan={plan}
        planReviewOpen={view.openQuestion?.origem === "plano"}
        events={events}
        sessionKnown={sessionId !== null}
        onOpenFile={fileApi ? setFileToOpen : undefined}
        onRetry={work?.message && sessionId !== null ? actions.retryStep : undefined}
        extras={extras}
      />
      {view.takeoverAsked && view.takeover ? (
        <TakeoverCard takeover={view.takeover} onTakeOver={live ? actions.takeOver : undefined} busy={busy} />
      ) : null}
      <TaskPrompts
        view={view}
        screenshot={screenshot}
        plan={plan}
        busy={busy}
        canAnswer={sessionId !== null && Boolean(work?.message)}
        onDecide={actions.decide}
        onAnswer={actions.send}
      />
      {events
        .filter((event) => event.tipo === "agendamento")
        .map((event) => (
          <ScheduleProposalCard key={event.seq} evento={event} />
        ))}
      {working && browserUsed && !view.shownApproval ? thumb : null}
      <TaskResult resultText={view.resultText} display={display} working={working} />
      {fileApi && sessionId !== null ? (
        <FileList
          api={fileApi}
          sessionId={sessionId}
          tarefa={taskId}
          versao={filesVersion(state)}
          abrir={fileToOpen}
          onAbrir={setFileToOpen}
          eventos={events}
          onFicheiros={setCreatedFiles}
        />
      ) : null}
      <TaskNotices
        display={display}
        actionError={state.actionError}
        disconnected={state.disconnected}
        notice={state.notice}
      />
      {!working && hasActivity ? (
        <TaskActivity
          task={task}
          display={display}
          plan={plan}
          events={events}
          thumb={browserUsed ? thumb : null}
          extras={extras}
        />
      ) : null}
      <TaskFollowUps
        taskId={taskId}
        task={task}
        view={view}
        offer={display.format !== null ? documentOffers[display.format] : null}
        busy={busy}
        conversationId={task.conversationId ?? state.session?.conversationId ?? null}
        api={api}
        onEditar={onEditar}
        onSend={work?.message ? actions.send : undefined}
        onContinue={work?.continue ? actions.continueSession : undefined}
      />
      <TaskNote task={task} working={working} />
      {viewer !== null && live ? (
        <TaskBrowserViewer
          viewer={viewer}
          live={live}
          taskId={taskId}
          working={working}
          url={pageUrl}
          screenshot={screenshot}
          takeoverAsked={view.takeoverAsked}
          onClose={() => {
            setViewer(null);
            dispatch({ type: "aoVivo", state: null });
          }}
          onStop={() => actions.decide("stop")}
          onLiveState={(liveState) => dispatch({ type: "aoVivo", state: liveState })}
        />
      ) : null}
      {lightbox && screenshot ? (
        <ScreenshotLightbox src={screenshot} target={null} onClose={() => setLightbox(false)} />
      ) : null}
    </div>
  );
}
