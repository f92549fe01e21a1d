import { ChevronRight, CircleAlert, Hand, Info, Loader2, RotateCw, Square } from "lucide-react";
import { useCallback, useContext, useRef, useState } from "react";
import { MarkdownView } from "../../chat/markdown/MarkdownView";
import { serverConfig, TransportContext } from "../../foundation";
import { AuditLog } from "../activity/AuditLog";
import { ExternalLink } from "../activity/ExternalLink";
import { Favicon } from "../activity/Favicon";
import { PlanList } from "../activity/PlanList";
import { StepLines } from "../activity/StepLines";
import { SubAgentList } from "../activity/SubAgentList";
import { ApprovalCard } from "../cards/ApprovalCard";
import { PlanReview } from "../cards/PlanReview";
import { QuestionCard } from "../cards/QuestionCard";
import { ScreenshotLightbox } from "../cards/ScreenshotLightbox";
import { FileList } from "../files/FileList";
import { formatDuration, pageHost, shortUrl } from "../format";
import { BrowserThumb } from "../live/BrowserThumb";
import { LiveBrowserView } from "../live/LiveBrowserView";
import type { ThumbState } from "../live/liveTexts";
import { ReplayPanel } from "../live/ReplayPanel";
import { TaskViewer } from "../live/TaskViewer";
import { usePublishHandoff } from "../pickers/usePublishHandoff";
import type { WorkFile } from "../records";
import { ScheduleForm } from "../schedules/ScheduleForm";
import { ScheduleProposalCard } from "../schedules/ScheduleProposalCard";
import { repeatTexts } from "../schedules/scheduleTexts";
import { repeatInitial } from "../schedules/scheduleValues";
import { useScheduleClient } from "../schedules/useScheduleClient";
import { documentOffers, offlineNotice } from "../texts";
import { deriveTaskDisplay, isLoginRequest } from "./deriveTaskDisplay";
import { ResultActions } from "./ResultActions";
import { linkSources } from "./taskResult";
import type { TaskViewApi } from "./taskViewApi";
import { TaskStatusIcon } from "./TaskStatusIcon";
import { filesVersion } from "./taskViewState";
import { useTaskAttention } from "./useTaskAttention";
import { useTaskEngine } from "./useTaskEngine";
import { useTaskShortcuts } from "./useTaskShortcuts";
import { viewTexts } from "./viewTexts";

const SHOWN_LINES = 3;

export type WorkTaskViewProps = {
  id: string;
  /** The message's own text, shown until the task is read. */
  fallback: string;
  /** False turns the live browser off. */
  aoVivo?: boolean;
  /** Puts a text into the composer (the goal, to edit it). */
  onEditar?: (texto: string) => void;
};

type BodyProps = Omit<WorkTaskViewProps, "id"> & { taskId: string; api: TaskViewApi };

function modelOriginsUrl(): string {
  try {
    return new URL("/ia", serverConfig.serverUrl).href;
  } catch {
    return "/ia";
  }
}

function Elapsed({ inicio, fim }: { inicio: number; fim: number }) {
  const ms = fim - inicio;
  if (ms < 1000) return null;
  return <span className="vn-work-status-time">{` · ${formatDuration(ms)}`}</span>;
}

function TaskViewBody({ taskId, api, fallback, aoVivo = true, onEditar }: BodyProps) {
  const engine = useTaskEngine(api, taskId);
  const { state, view, actions, visible, viewer, setViewer, dispatch } = engine;
  const root = useRef<HTMLDivElement>(null);
  const [showAll, setShowAll] = useState(false);
  const [lightbox, setLightbox] = useState(false);
  const [fileToOpen, setFileToOpen] = useState<string | null>(null);
  const [createdFiles, setCreatedFiles] = useState<WorkFile[]>([]);
  const [repeatOpen, setRepeatOpen] = useState(false);
  const [repeatNotice, setRepeatNotice] = useState("");
  const schedules = useScheduleClient().agendamentos;
  const task = state.task;
  const live = aoVivo ? api.workLive : undefined;
  const work = api.work;

  useTaskAttention(taskId, view?.attention ?? null, view?.noticeState ?? null, visible);
  const goal = task?.goal ?? "";
  const edit = useCallback(() => {
    if (onEditar && goal) onEditar(goal);
  }, [onEditar, goal]);
  useTaskShortcuts(root, view?.isCurrent ?? false, view && !view.working && goal && onEditar ? edit : null);
  const handoffConversation = task?.conversationId ?? state.session?.conversationId ?? null;
  const handedBackMode = usePublishHandoff(
    task?.sessionId && view?.isCurrent && handoffConversation
      ? {
          conversationId: handoffConversation,
          sessionId: task.sessionId,
          modo: task.approvalMode,
          ativa: view.working,
          pergunta: view.openQuestion !== null,
        }
      : null,
  );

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
  const sessionId = task.sessionId;
  const { working } = view;
  const busy = state.busy;
  const planReviewOpen = view.openQuestion?.origem === "plano";
  const lines = showAll ? display.lines : display.lines.slice(-SHOWN_LINES);
  const files = work?.files && work.fileBlob && sessionId !== null ? work : null;
  const fileApi = files
    ? {
        files: files.files as NonNullable<typeof files.files>,
        fileBlob: files.fileBlob as NonNullable<typeof files.fileBlob>,
        saveToLibrary: files.saveToLibrary,
      }
    : null;
  const browserUsed = !display.noBrowser;
  const thumbState: ThumbState = !working
    ? "terminada"
    : view.userControls
      ? "tu"
      : view.takeoverAsked
        ? "precisa"
        : "ao-vivo";
  const openThumb = () => {
    if (live) setViewer(working ? "vivo" : "replay");
    else if (task.screenshot) setLightbox(true);
  };
  const thumb =
    task.screenshot || live ? (
      <BrowserThumb
        screenshot={task.screenshot}
        url={state.liveState?.pagina ?? task.url}
        estado={thumbState}
        onOpen={openThumb}
      />
    ) : null;
  const extras = (
    <div className="vn-work-extras">
      {sessionId !== null ? (
        <p className="vn-work-extra">
          {(handedBackMode ?? task.approvalMode) === "automatico" ? viewTexts.modeAuto : viewTexts.modeManual}
        </p>
      ) : null}
      {work?.audit && sessionId !== null ? (
        <button type="button" className="vn-work-link" onClick={actions.toggleAudit}>
          {actions.auditEntries !== null ? viewTexts.auditHide : viewTexts.auditShow}
        </button>
      ) : null}
      {actions.auditEntries !== null ? <AuditLog entradas={actions.auditEntries} /> : null}
    </div>
  );
  const metaItems: string[] = [];
  const savedHosts = [...new Set(task.sessoesGuardadas.map((entry) => pageHost(entry) || entry))];
  if (savedHosts.length > 0) metaItems.push(viewTexts.savedSessions + savedHosts.join(", "));
  if (task.conectores.length > 0) metaItems.push(viewTexts.connectors + task.conectores.map((c) => c.nome).join(", "));
  const meta =
    metaItems.length > 0 ? (
      <p className="vn-work-meta">
        {metaItems.map((item) => (
          <span key={item} className="vn-work-meta-item">
            {item}
          </span>
        ))}
      </p>
    ) : null;
  const hasActivity = display.lines.length > 0 || state.plan.length > 0 || sessionId !== null;
  const conversationId = task.conversationId ?? state.session?.conversationId ?? null;
  const offer = display.format !== null ? documentOffers[display.format] : null;
  const processor = task.processor;
  const noteSummary = task.resultLabel
    ? viewTexts.pagesNote
    : processor
      ? viewTexts.processedBy + processor.model
      : working
        ? viewTexts.cloudNote
        : "";

  return (
    <div className="vn-work-reply" data-work-task={taskId} data-estado={view.displayState} ref={root}>
      <div className="vn-work-status">
        <TaskStatusIcon
          estado={display.partial ? "parcial" : view.displayState}
          espera={view.waitingForUser && !view.userControls}
        />
        <span className="vn-work-status-label" role="status">
          {display.statusLabel}
          {display.planStep ? ` · Passo ${display.planStep.atual} de ${display.planStep.total}` : ""}
          {display.span ? <Elapsed inicio={display.span.inicio} fim={display.span.fim} /> : null}
        </span>
        {state.refreshing ? <span className="vn-work-refresh">{viewTexts.refreshing}</span> : null}
        {working && work?.decide ? (
          <button
            type="button"
            className="vn-work-stop"
            aria-label={viewTexts.stop}
            title={viewTexts.stopTip}
            disabled={busy}
            onClick={() => actions.decide("stop")}
          >
            <Square size={12} aria-hidden="true" />
          </button>
        ) : null}
      </div>
      {working && display.resumed ? (
        <p className="vn-work-retomada">
          <RotateCw size={12} aria-hidden="true" />
          {viewTexts.resumed}
        </p>
      ) : null}
      {working ? meta : null}
      {working && state.plan.length > 0 && !planReviewOpen ? <PlanList itens={state.plan} /> : null}
      {working ? (
        <div className="vn-work-now">
          <StepLines
            linhas={lines}
            aTrabalhar={display.workingOn}
            saidaAoVivo={display.workingOutput}
            onAbrirFicheiro={fileApi ? setFileToOpen : undefined}
            anunciar={!showAll}
            onTentarDeNovo={work?.message && sessionId !== null ? actions.retryStep : undefined}
          />
          <SubAgentList eventos={state.log.events} />
          {display.lines.length > SHOWN_LINES || sessionId !== null ? (
            <button type="button" className="vn-work-more" onClick={() => setShowAll((shown) => !shown)}>
              {showAll
                ? viewTexts.showLess
                : display.lines.length > SHOWN_LINES
                  ? viewTexts.showAll(display.lines.length)
                  : viewTexts.showDetails}
            </button>
          ) : null}
          {showAll ? extras : null}
        </div>
      ) : null}
      {view.takeoverAsked && view.takeover ? (
        <section className="vn-work-card vn-work-takeover" role="alert">
          <p className="vn-work-card-title">
            <Hand size={16} aria-hidden="true" />
            <b>{viewTexts.takeoverTitle + (view.takeover.site ? ` em ${view.takeover.site}` : "")}</b>
          </p>
          {view.takeover.motivo ? <p>{view.takeover.motivo}</p> : null}
          <p>{viewTexts.takeoverBody}</p>
          {live ? (
            <div className="vn-work-card-actions">
              <button type="button" className="vn-work-btn is-primary" disabled={busy} onClick={actions.takeOver}>
                {isLoginRequest(view.takeover.motivo) ? viewTexts.signIn : viewTexts.takeOver}
              </button>
            </div>
          ) : null}
        </section>
      ) : null}
      {view.shownApproval ? (
        <ApprovalCard
          pending={view.shownApproval}
          screenshot={task.screenshot}
          busy={busy}
          left={view.secondsLeft}
          pausada={view.deadlinePaused}
          onDecide={(action, always) => actions.decide(always === true ? "always" : action)}
        />
      ) : null}
      {view.openQuestion && sessionId !== null && work?.message ? (
        planReviewOpen ? (
          <PlanReview
            pergunta={view.openQuestion}
            plano={state.plan}
            busy={busy}
            onResponder={(texto) => actions.send(texto, view.openQuestion?.id)}
          />
        ) : (
          <QuestionCard
            pergunta={view.openQuestion}
            busy={busy}
            onResponder={(texto) => actions.send(texto, view.openQuestion?.id)}
          />
        )
      ) : null}
      {state.log.events
        .filter((event) => event.tipo === "agendamento")
        .map((event) => (
          <ScheduleProposalCard key={event.seq} evento={event} />
        ))}
      {working && browserUsed && !view.shownApproval ? thumb : null}
      {view.resultText ? (
        <div className="vn-work-result">
          <MarkdownView text={linkSources(view.resultText)} />
        </div>
      ) : display.draft !== null ? (
        <div className="vn-work-result is-rascunho" aria-busy="true">
          <MarkdownView text={display.draft} />
          <p className="vn-work-writing" role="status">
            <Loader2 size={14} className="vn-work-spin" aria-hidden="true" />
            {viewTexts.writing}
          </p>
        </div>
      ) : null}
      {!working && display.gaps.length > 0 ? (
        <p className="vn-work-gaps">{viewTexts.gaps + display.gaps.join("; ")}</p>
      ) : null}
      {display.sources.length > 0 ? (
        <nav className="vn-work-sources" aria-label={viewTexts.sources}>
          {display.sources.map((page) => (
            <span key={page.url} title={page.titulo || page.url}>
              <ExternalLink url={page.url}>
                <Favicon url={page.url} />
                {shortUrl(page.url, 32)}
              </ExternalLink>
            </span>
          ))}
        </nav>
      ) : null}
      {fileApi && sessionId !== null ? (
        <FileList
          api={fileApi}
          sessionId={sessionId}
          tarefa={taskId}
          versao={filesVersion(state)}
          abrir={fileToOpen}
          onAbrir={setFileToOpen}
          eventos={state.log.events}
          onFicheiros={setCreatedFiles}
        />
      ) : null}
      {display.calmNote ? (
        <p className="vn-work-error is-calmo" role="status">
          <Info size={14} aria-hidden="true" />
          <span>{display.calmNote}</span>
        </p>
      ) : display.alertText ? (
        <p className="vn-work-error" role="alert">
          <CircleAlert size={14} aria-hidden="true" />
          <span>{display.alertText}</span>
        </p>
      ) : null}
      {state.actionError ? (
        <p className="vn-work-error" role="alert">
          <CircleAlert size={14} aria-hidden="true" />
          <span>{state.actionError}</span>
        </p>
      ) : state.disconnected ? (
        <p className="vn-work-error" role="alert">
          <CircleAlert size={14} aria-hidden="true" />
          <span>{offlineNotice}</span>
        </p>
      ) : null}
      {state.notice ? (
        <p className="vn-work-error is-calmo" role="status">
          <Info size={14} aria-hidden="true" />
          <span>{state.notice}</span>
        </p>
      ) : null}
      {!working && hasActivity ? (
        <details className="vn-work-activity">
          <summary>
            <ChevronRight size={14} className="vn-work-activity-chevron" aria-hidden="true" />
            {display.span && display.span.fim - display.span.inicio >= 1000
              ? [
                  viewTexts.worked + formatDuration(display.span.fim - display.span.inicio),
                  display.stepCount > 0 ? viewTexts.steps(display.stepCount) : "",
                ]
                  .filter((part) => part !== "")
                  .join(" · ")
              : viewTexts.activity}
          </summary>
          <div className="vn-work-activity-body">
            {meta}
            {state.plan.length > 0 ? <PlanList itens={state.plan} recolhivel={false} /> : null}
            <StepLines linhas={display.lines} />
            <SubAgentList eventos={state.log.events} />
            {browserUsed ? thumb : null}
            {extras}
          </div>
        </details>
      ) : null}
      {view.followUpsAllowed && view.displayState === "done" && offer && work?.message ? (
        <div className="vn-work-actions">
          <button type="button" disabled={busy} onClick={() => void actions.send(offer.pedido)}>
            {offer.rotulo}
          </button>
        </div>
      ) : null}
      {!working && view.isCurrent && view.resultText ? (
        <ResultActions
          taskId={taskId}
          resultado={view.resultText}
          conversationId={conversationId}
          pedido={task.goal}
          onEditar={onEditar}
          api={api}
        />
      ) : null}
      {view.followUpsAllowed && (work?.continue || (schedules && task.agendamento === null)) ? (
        <div className="vn-work-actions">
          {work?.continue ? (
            <button type="button" disabled={busy} onClick={actions.continueSession}>
              {viewTexts.continue}
            </button>
          ) : null}
          {schedules && task.agendamento === null ? (
            <button type="button" aria-expanded={repeatOpen} onClick={() => setRepeatOpen((open) => !open)}>
              {repeatTexts.open}
            </button>
          ) : null}
        </div>
      ) : null}
      {repeatNotice ? (
        <p className="vn-work-error is-calmo" role="status">
          <Info size={14} aria-hidden="true" />
          <span>{repeatNotice}</span>
        </p>
      ) : null}
      {repeatOpen ? (
        <section className="vn-work-card vn-work-repeat">
          <ScheduleForm
            inicial={repeatInitial(task)}
            onCancelar={() => setRepeatOpen(false)}
            onGuardado={(saved) => {
              setRepeatOpen(false);
              setRepeatNotice(repeatTexts.saved(saved.descricao));
            }}
          />
        </section>
      ) : null}
      {noteSummary ? (
        <details className="vn-work-note">
          <summary>
            <Info size={12} aria-hidden="true" />
            <span>{noteSummary}</span>
          </summary>
          {task.resultLabel ? <p>{task.resultLabel}</p> : null}
          {working ? <p>{viewTexts.cloudNoteLong}</p> : null}
          {processor ? (
            <p>
              <span>
                {viewTexts.sentTo(processor.model, processor.base, processor.providers) + " "}
                <a href={modelOriginsUrl()} target="_blank" rel="noopener noreferrer">
                  {viewTexts.modelOrigins}
                </a>
              </span>
            </p>
          ) : null}
        </details>
      ) : null}
      {viewer !== null && live ? (
        <TaskViewer
          titulo={viewer === "vivo" ? viewTexts.liveViewer : viewTexts.replayViewer}
          url={state.liveState?.pagina ?? task.url}
          onClose={() => {
            setViewer(null);
            dispatch({ type: "aoVivo", state: null });
          }}
        >
          {viewer === "vivo" && working ? (
            <LiveBrowserView
              taskId={taskId}
              api={live}
              onStop={() => actions.decide("stop")}
              onStateChange={(liveState) => dispatch({ type: "aoVivo", state: liveState })}
              fallbackImage={task.screenshot}
              pedidoExterno={view.takeoverAsked}
            />
          ) : (
            <ReplayPanel taskId={taskId} api={live} screenshot={task.screenshot} />
          )}
        </TaskViewer>
      ) : null}
      {lightbox && task.screenshot ? (
        <ScreenshotLightbox src={task.screenshot} target={null} onClose={() => setLightbox(false)} />
      ) : null}
    </div>
  );
}

/** One service-run task inside the conversation, followed live while it runs and shown with its result after. */
export function WorkTaskView({ id, ...rest }: WorkTaskViewProps) {
  const transport = useContext(TransportContext);
  // Without a service (a page that shows a stored thread) the message's own text stands for the task.
  if (!transport) return <MarkdownView text={rest.fallback} />;
  // The client types replay key-frames as plain JSON objects; the replay views read them as they come.
  const api = transport as unknown as TaskViewApi;
  // A new task id is a new view: nothing of the old task's loops or answers reaches it.
  return <TaskViewBody key={id} taskId={id} api={api} {...rest} />;
}
