import { useCallback, useEffect, useRef, useState } from "react";
import { toast, useLatest, userFacingMessage, type Platform } from "../../foundation";
import type { ApprovalMode, WorkConnector } from "../../work";
// From their own modules: the work index also leads to the task views, which are a chunk of their own.
import { newRequestId } from "../../work/newRequestId";
import { extractHttpsUrls } from "../../work/pickers/extractHttpsUrls";
import { useWorkConnectors } from "../../work/pickers/useWorkConnectors";
import { useWorkHandoff } from "../../work/pickers/workHandoffStore";
import { readWorkTask } from "../../work/taskValidators";
import { startSiteHint } from "../../work/texts";
import { workTaskViewModule } from "../messages/workTaskViewModule";
import type { Attachment, Message } from "../records";
import { useChatStore } from "../store/useChatStore";
import type { ChatMode } from "./chatChoices";
import { useWorkAvailability } from "./useWorkAvailability";
import type { ScreenWorkApi } from "./workApi";
import { workModeTexts } from "./workModeTexts";
import {
  conversationTaskId,
  liveSession,
  newTaskBody,
  requestKey,
  startsWithoutSite,
  taskBrand,
  type RequestIdMemory,
} from "./workRequest";

export type WorkModeInput = {
  work: ScreenWorkApi | undefined;
  /** Loads a conversation's messages after a task started in it. */
  loadConversation: (id: string) => Promise<{ messages?: unknown }>;
  platform: Platform;
  mode: ChatMode;
  setMode: (mode: ChatMode) => void;
  setImageMode: (on: boolean) => void;
  openId: string | null;
  temporary: boolean;
  /** The chosen model id ("auto" included). */
  model: string;
  onConversationCreated: () => void;
};

type ConnectorChoice = { readonly for: string | null; readonly ids: string[] | null; readonly explicit: boolean };

const noConnectors: WorkConnector[] = [];

/**
 * The chat screen's work mode: what the service offers, the approval mode, the connectors, the state a task view
 * handed off for the open conversation, and the send that starts a task or speaks to the one running.
 */
export function useWorkMode(input: WorkModeInput) {
  const { work, mode, setMode, setImageMode, openId } = input;
  const brand = taskBrand(input.model);
  const { offer, approvalMode, setApprovalMode, processor } = useWorkAvailability(work, mode, brand);

  // The task view's script, asked for once work mode is used, so that the first task shows without a wait.
  useEffect(() => {
    if (mode === "work") void workTaskViewModule.load();
  }, [mode]);

  const conectores = useWorkConnectors(mode === "work" && work !== undefined);
  const connected = (conectores ?? noConnectors).filter((connector) => connector.ligado);
  // A choice belongs to the conversation it was made in.
  const [choiceState, setChoiceState] = useState<ConnectorChoice>({ for: openId, ids: null, explicit: false });
  const choice = choiceState.for === openId ? choiceState : { for: openId, ids: null, explicit: false };
  const chooseConnectors = useCallback(
    (ids: string[] | null) => setChoiceState({ for: openId, ids, explicit: true }),
    [openId],
  );

  const atual = useWorkHandoff((state) => state.atual);
  const mudarModo = useWorkHandoff((state) => state.mudarModo);
  const handed = atual !== null && openId !== null && atual.conversationId === openId ? atual : null;

  // The first hand-off seen for a conversation turns a plain chat into work mode.
  const seen = useRef(new Set<string>());
  const handedConversation = handed?.conversationId ?? null;
  useEffect(() => {
    if (handedConversation === null || seen.current.has(handedConversation)) return;
    seen.current.add(handedConversation);
    if (mode === "chat") {
      setMode("work");
      setImageMode(false);
    }
  }, [handedConversation, mode, setMode, setImageMode]);

  const onApprovalMode = useCallback(
    (next: ApprovalMode) => {
      setApprovalMode(next);
      if (!handed || handed.modo === next || !work?.setMode) return;
      const { sessionId } = handed;
      work.setMode(sessionId, next).then(
        () => mudarModo(sessionId, next),
        (error: unknown) => toast.error(userFacingMessage(error, workModeTexts.modeFailed)),
      );
    },
    [handed, work, mudarModo, setApprovalMode],
  );

  const memory = useRef<RequestIdMemory>(null);
  const latest = useLatest(input);
  const state = useLatest({ offer, approvalMode, connected, choice });

  const send = useCallback(
    async (text: string, attachments: Attachment[]): Promise<void> => {
      const { work: api, temporary, openId: conversationId, model, platform } = latest.current;
      const { offer: offered, approvalMode: approval, connected: live, choice: chosen } = state.current;
      if (!api?.create) throw new Error(workModeTexts.unavailable);
      if (temporary) throw new Error(workModeTexts.temporary);
      if (attachments.length > 0 && !offered.anexos) throw new Error(workModeTexts.noAttachments);
      const sites = extractHttpsUrls(text);

      const taskId = conversationTaskId(useChatStore.getState().messages);
      if (taskId !== null && api.read && api.message) {
        const task = readWorkTask(await api.read(taskId).catch(() => null));
        const session = liveSession(task);
        if (session) {
          const body: Record<string, unknown> = { texto: text, requestId: newRequestId() };
          if (session.perguntaId !== null) body.perguntaId = session.perguntaId;
          if (attachments.length > 0) body.anexos = attachments.map((attachment) => attachment.id);
          await api.message(session.sessionId, body);
          toast.info(session.perguntaId !== null ? workModeTexts.answered : workModeTexts.delivered);
          return;
        }
      }

      const connectorsServe = live.length > 0 && (chosen.ids === null || chosen.ids.length > 0);
      const hasTaskWithSessions = taskId !== null && offered.sessions;
      if (sites.length === 0 && !startsWithoutSite({ hasTaskWithSessions, semSite: offered.semSite, connectorsServe }))
        throw new Error(startSiteHint);

      const key = requestKey(conversationId, text, model);
      const requestId = memory.current?.key === key ? memory.current.id : newRequestId();
      memory.current = { key, id: requestId };
      const answer = await api.create(
        newTaskBody({
          text,
          sites,
          brand: taskBrand(model),
          requestId,
          conversationId,
          sessions: offered.sessions,
          approvalMode: approval,
          attachments,
          conectores: chosen.ids,
          explicit: chosen.explicit,
          connectorsServe,
        }),
      );
      const created = readWorkTask(answer)?.conversationId ?? conversationId;
      if (created) {
        const loaded = await latest.current.loadConversation(created);
        const messages = Array.isArray(loaded.messages) ? (loaded.messages as Message[]) : [];
        useChatStore.getState().setThread(created, messages);
        platform.replaceUrl(`/chat/${created}`);
        latest.current.onConversationCreated();
      }
      memory.current = null;
    },
    [latest, state],
  );

  return {
    available: work !== undefined,
    offer,
    approvalMode: handed?.modo ?? approvalMode,
    onApprovalMode,
    connected,
    chosenConnectors: choice.ids,
    chooseConnectors,
    processor,
    handed,
    send,
  };
}
