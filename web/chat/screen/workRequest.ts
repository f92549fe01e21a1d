import type { ApprovalMode, WorkTask } from "../../work";
import { workingTaskStatuses } from "../../work/taskStatus";
import type { Attachment, Message } from "../records";

// How a message typed in work mode becomes a task request, or a message to the task already running.

export type TaskBrand = "orvan" | "zell" | "tiska";

/** The task's model family, from the chosen model id. */
export function taskBrand(modelId: string): TaskBrand {
  if (modelId.includes("orvan")) return "orvan";
  if (modelId.includes("zell")) return "zell";
  return "tiska";
}

/** The conversation's task: the newest text part in the thread that carries a task id. */
export function conversationTaskId(messages: readonly Message[]): string | null {
  for (let i = messages.length - 1; i >= 0; i--) {
    const content = messages[i]?.content ?? [];
    for (let j = content.length - 1; j >= 0; j--) {
      const part = content[j];
      if (part?.type === "text" && typeof part.workTaskId === "string" && part.workTaskId !== "")
        return part.workTaskId;
    }
  }
  return null;
}

/** Where a follow-up goes: the task's session while the task still works, else nowhere (a new task starts). */
export function liveSession(task: WorkTask | null): { sessionId: string; perguntaId: string | null } | null {
  if (!task?.sessionId) return null;
  if (!workingTaskStatuses.has(task.estadoTarefa ?? task.status)) return null;
  return { sessionId: task.sessionId, perguntaId: task.question?.id ?? null };
}

/** The request-id memory: the same conversation, text and model keep their id, so a retry is the same request. */
export type RequestIdMemory = { readonly key: string; readonly id: string } | null;

export function requestKey(conversationId: string | null, text: string, model: string): string {
  return JSON.stringify([conversationId, text, model]);
}

export type NewTaskInput = {
  text: string;
  sites: readonly string[];
  brand: TaskBrand;
  requestId: string;
  conversationId: string | null;
  /** The service offers task sessions. */
  sessions: boolean;
  approvalMode: ApprovalMode;
  attachments: readonly Attachment[];
  /** Null for every connected connector. */
  conectores: readonly string[] | null;
  /** The user chose the connectors. */
  explicit: boolean;
  /** At least one connector is connected and the choice is not empty. */
  connectorsServe: boolean;
};

/** The body of a new task: the first address is the start site, the others are the allowed sites. */
export function newTaskBody(input: NewTaskInput): Record<string, unknown> {
  const [start = "", ...others] = input.sites;
  const body: Record<string, unknown> = {
    goal: input.text,
    url: start,
    sites: others,
    brand: input.brand,
    requestId: input.requestId,
  };
  if (input.conversationId !== null) body.conversationId = input.conversationId;
  if (input.sessions) body.approvalMode = input.approvalMode;
  if (input.attachments.length > 0) body.anexos = input.attachments.map((attachment) => attachment.id);
  if (input.explicit || (start === "" && input.connectorsServe)) body.conectores = input.conectores;
  return body;
}

/** Whether a new task may start without a start site. */
export function startsWithoutSite(input: {
  hasTaskWithSessions: boolean;
  semSite: boolean;
  connectorsServe: boolean;
}): boolean {
  return input.hasTaskWithSessions || input.semSite || input.connectorsServe;
}
