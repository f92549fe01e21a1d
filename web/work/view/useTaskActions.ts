import { useCallback, useEffect, useRef, useState, type Dispatch, type RefObject } from "react";
import type { StepLine } from "../activity/stepLine";
import { cutCodePoints } from "../codePoints";
import { readLiveState } from "../live/readLiveMessage";
import { newRequestId } from "../newRequestId";
import type { AuditEntry, LiveState } from "../records";
import { reloadConversation } from "./reloadConversation";
import type { TaskViewApi } from "./taskViewApi";
import type { TaskViewAction, TaskViewState } from "./taskViewState";
import { viewErrors, viewTexts } from "./viewTexts";

const RETRY_TEXT_MAX = 200;

export type Decision = "approve" | "deny" | "always" | "stop";

export interface TaskActions {
  readonly decide: (decision: Decision) => void;
  /** Resolves true once the message was sent. */
  readonly send: (texto: string, perguntaId?: string) => Promise<boolean>;
  readonly continueSession: () => void;
  readonly takeOver: () => void;
  readonly toggleAudit: () => void;
  readonly retryStep: (linha: StepLine) => void;
  readonly auditEntries: readonly AuditEntry[] | null;
}

function messageOf(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

/** The take-over answer's state, read as the live view reads its own; null when there is none it can read. */
function liveStateOf(answer: unknown): LiveState | null {
  if (typeof answer !== "object" || answer === null || !("estado" in answer)) return null;
  return readLiveState(answer.estado);
}

/**
 * The user's actions on a task: one at a time, each clearing the busy flag at the end, and none storing an
 * answer that arrives after the view has gone.
 */
export function useTaskActions(
  api: TaskViewApi,
  latest: RefObject<TaskViewState>,
  dispatch: Dispatch<TaskViewAction>,
  requestReread: () => void,
  openLive: () => void,
): TaskActions {
  const alive = useRef(true);
  const running = useRef(false);
  const [auditEntries, setAuditEntries] = useState<readonly AuditEntry[] | null>(null);
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  const exclusive = useCallback(
    async <T>(work: () => Promise<T>, failure: string, failed: T): Promise<T> => {
      if (running.current) return failed;
      running.current = true;
      dispatch({ type: "ocupado", busy: true });
      try {
        return await work();
      } catch (error) {
        if (alive.current) dispatch({ type: "erroAcao", text: messageOf(error, failure) });
        return failed;
      } finally {
        running.current = false;
        if (alive.current) dispatch({ type: "ocupado", busy: false });
      }
    },
    [dispatch],
  );

  const decide = useCallback(
    (decision: Decision) => {
      const work = api.work;
      if (!work?.decide) return;
      const { taskId, task } = latest.current;
      const action = decision === "always" ? "approve" : decision;
      const ticket = task?.pending?.id;
      void exclusive(
        async () => {
          await work.decide?.(taskId, action, ticket, decision === "always" ? { sempre: true } : {});
          const raw = await work.read(taskId);
          if (!alive.current) return;
          dispatch({ type: "tarefa", raw, clearError: false });
          dispatch({ type: "recarregar" });
        },
        viewErrors.decide,
        undefined,
      );
    },
    [api, latest, dispatch, exclusive],
  );

  const send = useCallback(
    (texto: string, perguntaId?: string): Promise<boolean> => {
      const message = api.work?.message;
      const { task } = latest.current;
      const sessionId = task?.sessionId;
      if (!message || !sessionId || texto.trim() === "") return Promise.resolve(false);
      return exclusive(
        async () => {
          const body: Record<string, unknown> = { texto: texto.trim(), requestId: newRequestId() };
          if (perguntaId !== undefined) body.perguntaId = perguntaId;
          const answer = (await message(sessionId, body)) as { entregue?: unknown; conversationId?: unknown } | null;
          if (!alive.current) return true;
          const entregue = answer?.entregue;
          let notice: string = viewTexts.newRun;
          if (perguntaId !== undefined) notice = viewTexts.answerSent;
          else if (entregue === "agora") notice = viewTexts.sentNow;
          dispatch({ type: "aviso", text: notice });
          if (entregue === "nova_execucao") {
            const id = typeof answer?.conversationId === "string" ? answer.conversationId : task.conversationId;
            void reloadConversation(api, id);
          }
          requestReread();
          return true;
        },
        viewErrors.send,
        false,
      );
    },
    [api, latest, dispatch, exclusive, requestReread],
  );

  const continueSession = useCallback(() => {
    const next = api.work?.continue;
    const task = latest.current.task;
    const sessionId = task?.sessionId;
    if (!next || !sessionId) return;
    void exclusive(
      async () => {
        const answer = (await next(sessionId, newRequestId())) as { conversationId?: unknown } | null;
        if (!alive.current) return;
        const id = typeof answer?.conversationId === "string" ? answer.conversationId : task.conversationId;
        void reloadConversation(api, id);
        dispatch({ type: "recarregar" });
      },
      viewErrors.continue,
      undefined,
    );
  }, [api, latest, dispatch, exclusive]);

  const takeOver = useCallback(() => {
    openLive();
    const live = api.workLive;
    if (!live) return;
    const { taskId } = latest.current;
    void exclusive(
      async () => {
        const answer = await live.command(taskId, { tipo: "assumir" });
        const state = liveStateOf(answer);
        if (alive.current && state !== null) dispatch({ type: "aoVivo", state });
      },
      viewErrors.takeOver,
      undefined,
    );
  }, [api, latest, dispatch, exclusive, openLive]);

  const toggleAudit = useCallback(() => {
    const audit = api.work?.audit;
    const sessionId = latest.current.task?.sessionId;
    if (!audit || !sessionId) return;
    if (auditEntries !== null) {
      setAuditEntries(null);
      return;
    }
    void exclusive(
      async () => {
        // The audit failure has its own text, whatever the service said.
        const entries = await audit(sessionId).catch(() => {
          throw new Error(viewErrors.audit);
        });
        if (alive.current) setAuditEntries(Array.isArray(entries) ? (entries as AuditEntry[]) : []);
      },
      viewErrors.audit,
      undefined,
    );
  }, [api, latest, exclusive, auditEntries]);

  const retryStep = useCallback(
    (linha: StepLine) => {
      void send(viewTexts.retryStep(cutCodePoints(linha.texto, RETRY_TEXT_MAX)));
    },
    [send],
  );

  return { decide, send, continueSession, takeOver, toggleAudit, retryStep, auditEntries };
}
