// What the screen needs of the session mirror that lets other devices follow and steer a session.
import type { ConfirmRequest } from "../agentTypes";
import type { PlanItem } from "../planItems";

export type MirrorStatus = "idle" | "thinking" | "awaiting-approval" | "error" | "done";

export interface MirrorEvent {
  role: "user" | "assistant" | "tool" | "system";
  text: string;
  ok?: boolean;
  todos?: PlanItem[];
}

export interface MirrorPending {
  id: string;
  kind: ConfirmRequest["kind"];
  summary: string;
  detail?: string;
  requiresLocalReview?: boolean;
}

export interface MirrorUpdate {
  status?: MirrorStatus;
  pending?: MirrorPending | null;
  events?: MirrorEvent[];
  title?: string;
  model?: string;
  effort?: string;
}

export interface RemoteCommand {
  id: string;
  kind: string;
  approvalId?: string;
  model?: string;
  effort?: string;
  text?: string;
}

export interface MirrorSessionFields {
  computerId?: string;
  clientSessionId?: string;
  title?: string;
}

export interface CodeMirror {
  readonly id: string | null;
  readonly online: boolean;
  start: (
    cwd: string,
    model: string,
    extra: MirrorSessionFields,
    history?: Array<{ role: "user" | "assistant"; text: string }>,
  ) => Promise<void>;
  /** Registers the session unless it is registered, ended or not started. */
  connect: () => Promise<void>;
  push: (update: MirrorUpdate) => void;
  /** Delivers what is queued. */
  flush: () => Promise<void>;
  poll: () => Promise<RemoteCommand[]>;
  handled: (commandId: string) => void;
  end: () => void;
}

export interface MirrorReceipts {
  load: () => string[];
  save: (ids: string[]) => void;
}

export type CreateCodeMirror = (options: { serverUrl: string; token: string; receipts?: MirrorReceipts }) => CodeMirror;

export const receiptsPrefix = "zazuvedo.receipts.";

/** The handled command ids of one session in local storage. */
export function sessionReceipts(account: string, sessionId: string): MirrorReceipts {
  const key = `${receiptsPrefix}${account}/${sessionId}`;
  return {
    load: () => {
      try {
        const value: unknown = JSON.parse(localStorage.getItem(key) ?? "[]");
        return Array.isArray(value) ? value.filter((id): id is string => typeof id === "string") : [];
      } catch {
        return [];
      }
    },
    save: (ids) => {
      try {
        localStorage.setItem(key, JSON.stringify(ids));
      } catch {
        // The service lists a command again; it is then handled again.
      }
    },
  };
}
