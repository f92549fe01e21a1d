// The state of one task view: what the loops read, merged through one reducer so that every source of events
// and every late answer goes through the same idempotent steps.

import type { PlanItem } from "../../code";
import type { LiveState, WorkTask, WorkTaskSession } from "../records";
import { readWorkTask, readWorkTaskSessionDetail } from "../taskValidators";
import { emptyEventLog, mergeEvents, type EventLog } from "./mergeEvents";

export interface TaskViewState {
  readonly taskId: string;
  readonly task: WorkTask | null;
  readonly session: WorkTaskSession | null;
  readonly log: EventLog;
  readonly plan: readonly PlanItem[];
  readonly actionError: string;
  readonly disconnected: boolean;
  readonly notice: string;
  readonly busy: boolean;
  readonly reloadCount: number;
  readonly returnCount: number;
  /** Raised by a refresh on return, on top of the "ficheiro" events the log counts. */
  readonly filesBump: number;
  readonly sessionLoaded: boolean;
  readonly refreshing: boolean;
  readonly liveState: LiveState | null;
}

export type SessionRead = "completa" | "incremental";

export type TaskViewAction =
  | { readonly type: "tarefa"; readonly raw: unknown; readonly clearError: boolean }
  | { readonly type: "falhaLeitura" }
  | { readonly type: "sessao"; readonly raw: unknown; readonly read: SessionRead; readonly withEvents: boolean }
  | { readonly type: "eventos"; readonly raw: unknown }
  | { readonly type: "sessaoCarregada" }
  | { readonly type: "ocupado"; readonly busy: boolean }
  | { readonly type: "erroAcao"; readonly text: string }
  | { readonly type: "aviso"; readonly text: string }
  | { readonly type: "recarregar" }
  | { readonly type: "regresso" }
  | { readonly type: "ficheiros" }
  | { readonly type: "aAtualizar"; readonly on: boolean }
  | { readonly type: "aoVivo"; readonly state: LiveState | null };

export function initialTaskViewState(taskId: string): TaskViewState {
  return {
    taskId,
    task: null,
    session: null,
    log: emptyEventLog,
    plan: [],
    actionError: "",
    disconnected: false,
    notice: "",
    busy: false,
    reloadCount: 0,
    returnCount: 0,
    filesBump: 0,
    sessionLoaded: false,
    refreshing: false,
    liveState: null,
  };
}

function withEvents(state: TaskViewState, raw: unknown): TaskViewState {
  const log = mergeEvents(state.log, raw, state.taskId);
  if (log === state.log) return state;
  // A "plano" event among the new ones replaces the plan shown.
  const plan = log.plan !== state.log.plan && log.plan !== null ? log.plan : state.plan;
  return { ...state, log, plan };
}

function withSession(state: TaskViewState, action: Extract<TaskViewAction, { type: "sessao" }>): TaskViewState {
  const detail = readWorkTaskSessionDetail(action.raw);
  if (detail === null) return state;
  const session = detail.sessao;
  let plan = state.plan;
  if (session.tarefa === state.taskId && (action.read === "completa" || session.plano.length > 0)) plan = session.plano;
  const next = { ...state, session, plan };
  return action.withEvents ? withEvents(next, detail.eventos) : next;
}

export function taskViewReducer(state: TaskViewState, action: TaskViewAction): TaskViewState {
  switch (action.type) {
    case "tarefa": {
      const task = readWorkTask(action.raw);
      // Another task's record (a late answer after the id changed) or an invalid one changes nothing.
      if (task?.id !== state.taskId) return state;
      return {
        ...state,
        task,
        disconnected: false,
        actionError: action.clearError ? "" : state.actionError,
      };
    }
    case "falhaLeitura":
      return state.disconnected ? state : { ...state, disconnected: true };
    case "sessao":
      return withSession(state, action);
    case "eventos":
      return withEvents(state, action.raw);
    case "sessaoCarregada":
      return state.sessionLoaded ? state : { ...state, sessionLoaded: true };
    case "ocupado":
      return { ...state, busy: action.busy };
    case "erroAcao":
      return { ...state, actionError: action.text };
    case "aviso":
      return { ...state, notice: action.text };
    case "recarregar":
      return { ...state, reloadCount: state.reloadCount + 1 };
    case "regresso":
      return { ...state, returnCount: state.returnCount + 1 };
    case "ficheiros":
      return { ...state, filesBump: state.filesBump + 1 };
    case "aAtualizar":
      return { ...state, refreshing: action.on };
    case "aoVivo":
      return { ...state, liveState: action.state };
  }
}

/** The version the file list reloads on. */
export function filesVersion(state: TaskViewState): number {
  return state.log.filesVersion + state.filesBump;
}
