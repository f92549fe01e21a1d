// What the task view draws beyond its state: the status label, the step lines, the running tool, the time span,
// the sources read, the draft, the gaps and the notes, derived on every render from the task, its events, the file
// list and `deriveTaskView`.

import type { PlanItem } from "../../code";
import type { NumberedStepLine } from "../activity/StepLines";
import { stepLine } from "../activity/stepLine";
import type { WorkEvent, WorkFile, WorkTask } from "../records";
import { currentPlanStep, isResumeEvent, stripModelDirectives, type PlanStep } from "../taskHelpers";
import { activeWorkStatuses, taskStatusLabel } from "../taskStatus";
import type { TaskView } from "./deriveTaskView";
import type { DocumentFormat } from "../texts";
import {
  calmNoteText,
  deliverableCounts,
  draftAnswer,
  dropNothingCreated,
  resultGaps,
  suggestedFormat,
  type DeliverableCounts,
} from "./taskResult";
import { viewTexts } from "./viewTexts";

export interface TimeSpan {
  readonly inicio: number;
  readonly fim: number;
}

export interface SourcePage {
  readonly url: string;
  readonly titulo: string;
}

export interface TaskDisplay {
  readonly statusLabel: string;
  readonly partial: boolean;
  readonly errorText: string;
  readonly outcome: string;
  readonly lines: readonly NumberedStepLine[];
  readonly stepCount: number;
  readonly workingOn: string;
  readonly workingOutput: string;
  readonly span: TimeSpan | null;
  readonly planStep: PlanStep | null;
  readonly sources: readonly SourcePage[];
  readonly noBrowser: boolean;
  readonly resumed: boolean;
  readonly calm: boolean;
  readonly counts: DeliverableCounts;
  /** The answer being written, while working without a result. */
  readonly draft: string | null;
  readonly gaps: readonly string[];
  /** The document to offer making, when no file was created. */
  readonly format: DocumentFormat | null;
  /** The calm status note; else `alertText`, when set, is shown as an alert. */
  readonly calmNote: string;
  readonly alertText: string;
}

const STOP_OUTCOMES: Readonly<Record<string, string>> = {
  limite: "Parou num limite",
  aprovacao_expirada: "A aprovação expirou",
  recusada: "Parada",
};

const OUTCOME_NOTES: Readonly<Record<string, string>> = {
  imagens_parciais: "Algumas imagens não foram criadas.",
  imagens_falharam: "Nenhuma imagem foi criada.",
};

const MAX_SOURCES = 8;

function newest(events: readonly WorkEvent[], test: (event: WorkEvent) => boolean): WorkEvent | undefined {
  for (let i = events.length - 1; i >= 0; i--) {
    const event = events[i] as WorkEvent;
    if (test(event)) return event;
  }
  return undefined;
}

/** From the earliest timed event to the end of the work (or the newest event); null without times. */
export function taskTimeSpan(events: readonly WorkEvent[]): TimeSpan | null {
  let inicio = Infinity;
  let latest = -Infinity;
  let ended = -Infinity;
  for (const event of events) {
    const at = Date.parse(event.em);
    if (Number.isNaN(at)) continue;
    inicio = Math.min(inicio, at);
    latest = Math.max(latest, at);
    if (event.tipo === "estado" && event.estado !== undefined && !activeWorkStatuses.has(event.estado)) {
      ended = Math.max(ended, at);
    }
  }
  if (inicio === Infinity) return null;
  return { inicio, fim: ended === -Infinity ? latest : ended };
}

/** The http(s) pages that finished tool calls read, once each, in order, at most 8. */
export function sourcePages(events: readonly WorkEvent[]): SourcePage[] {
  const pages: SourcePage[] = [];
  const seen = new Set<string>();
  for (const event of events) {
    if (event.tipo !== "ferramenta" || event.fase !== "fim" || event.erro === true || event.subagente !== undefined)
      continue;
    const dados = event.dados;
    if (dados?.tipo !== "pagina" || typeof dados.url !== "string" || !/^https?:\/\//.test(dados.url)) continue;
    if (seen.has(dados.url)) continue;
    seen.add(dados.url);
    pages.push({ url: dados.url, titulo: typeof dados.titulo === "string" ? dados.titulo : "" });
    if (pages.length === MAX_SOURCES) break;
  }
  return pages;
}

const LOGIN_WORDS =
  /(^|[^\p{L}\p{N}])(inici(e|ar|a)s?\s+sess(ão|ao)|login|entrar|autentica|palavra-passe|password|credenciais)/iu;

/** Whether a take-over reason reads as a request to sign in. */
export function isLoginRequest(text: string): boolean {
  return LOGIN_WORDS.test(text);
}

/** A resume mark, or an interruption followed by the work going on. */
export function wasResumed(events: readonly WorkEvent[]): boolean {
  let interrupted = false;
  for (const event of events) {
    if (isResumeEvent(event)) return true;
    if (event.tipo !== "estado") continue;
    if (event.estado === "interrupted") interrupted = true;
    else if (interrupted && (event.estado === "running" || event.estado === "queued")) return true;
  }
  return false;
}

/** The step lines: what the task did, without what other parts of the view already show. */
export function taskStepLines(
  events: readonly WorkEvent[],
  view: TaskView,
  task: WorkTask,
  counts: DeliverableCounts,
): NumberedStepLine[] {
  const answered = new Set(
    events.filter((event) => event.tipo === "pergunta" && event.resposta !== undefined).map((event) => event.id),
  );
  const firstRequest = events.find((event) => event.tipo === "mensagem" && event.autor === "utilizador");
  const control = newest(events, (event) => event.tipo === "controlo");
  const lines: NumberedStepLine[] = [];
  for (const event of events) {
    if ((event.tipo === "passo" || event.tipo === "ferramenta") && event.subagente !== undefined) continue;
    if (event === firstRequest) continue;
    if (event.tipo === "pergunta" && event.resposta === undefined) {
      if (event.id !== undefined && (event.id === view.openQuestionId || answered.has(event.id))) continue;
    }
    if (event === control && event.estado === "pedido" && view.takeoverAsked) continue;
    const linha = stepLine(event);
    if (linha === null) continue;
    const texto = dropNothingCreated(linha.texto, counts);
    if (texto.trim() === "") continue;
    lines.push({ seq: event.seq, linha: texto === linha.texto ? linha : { ...linha, texto } });
  }
  if (lines.length > 0) return lines;
  return task.steps.map((texto, index) => ({ seq: -(index + 1), linha: { icon: "passo", texto } }));
}

function errorOf(task: WorkTask, view: TaskView): string {
  if (view.working) return "";
  if (task.error) return stripModelDirectives(task.error);
  if (view.eventsEnded && view.terminal?.estado === "error" && view.terminal.motivo)
    return stripModelDirectives(view.terminal.motivo);
  return "";
}

export function deriveTaskDisplay(
  task: WorkTask,
  view: TaskView,
  events: readonly WorkEvent[],
  plan: readonly PlanItem[],
  liveOutput: Readonly<Record<string, string>>,
  createdFiles: readonly WorkFile[] = [],
): TaskDisplay {
  let outcome = "";
  if (!view.working) {
    outcome =
      task.resumo ??
      (view.eventsEnded ? view.terminal?.resumo : undefined) ??
      newest(events, (event) => event.tipo === "estado" && event.resumo !== undefined)?.resumo ??
      "";
  }
  const counts = deliverableCounts(createdFiles, events);
  const created = counts.images + counts.others > 0;
  const hasDeliverables = created || ["ficheiros_prontos", "imagens_parciais", "com_avisos"].includes(outcome);
  const partial = !view.working && view.displayState === "error" && (view.resultText !== "" || hasDeliverables);
  const errorText = errorOf(task, view);
  const stopLabel = Object.hasOwn(STOP_OUTCOMES, outcome) ? STOP_OUTCOMES[outcome] : undefined;
  let statusLabel: string;
  if (view.userControls) statusLabel = viewTexts.youControl;
  else if (view.waitingForUser) statusLabel = viewTexts.waitingForYou;
  else if (partial) statusLabel = viewTexts.partial;
  else if (view.displayState === "error" && stopLabel !== undefined) statusLabel = stopLabel;
  else statusLabel = taskStatusLabel(view.displayState);
  const currentTool = newest(
    events,
    (event) =>
      event.tipo === "ferramenta" && event.subagente === undefined && (event.fase === "inicio" || event.fase === "fim"),
  );
  const running = view.working && currentTool?.fase === "inicio";
  const lines = taskStepLines(events, view, task, counts);
  let doneNote = "";
  if (!view.working && view.displayState === "done") {
    const note =
      task.nota || view.terminal?.nota || (Object.hasOwn(OUTCOME_NOTES, outcome) ? OUTCOME_NOTES[outcome] : "");
    doneNote = stripModelDirectives(note ?? "");
  }
  const calm = partial || stopLabel !== undefined;
  const noteSource = doneNote || (errorText && calm ? errorText : "");
  const calmNote = noteSource ? calmNoteText(noteSource, counts, hasDeliverables) : "";
  return {
    statusLabel,
    partial,
    errorText,
    outcome,
    lines,
    stepCount: lines.filter((entry) => entry.linha.icon !== "tu").length,
    workingOn: running ? (currentTool.rotulo ?? currentTool.nome ?? "") : "",
    workingOutput: running && currentTool.chamada ? (liveOutput[currentTool.chamada] ?? "") : "",
    span: taskTimeSpan(events),
    planStep: view.working && !view.waitingForUser ? currentPlanStep(plan) : null,
    sources: view.resultText ? sourcePages(events) : [],
    noBrowser: task.url === "" && task.screenshot === null && !events.some((event) => event.tipo === "captura"),
    resumed: wasResumed(events),
    calm,
    counts,
    draft: view.working && !view.resultText ? draftAnswer(events) : null,
    gaps: resultGaps(events, task),
    format: created ? null : suggestedFormat(events, task),
    calmNote,
    alertText: calmNote ? "" : dropNothingCreated(errorText, counts).trim(),
  };
}
