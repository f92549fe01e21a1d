import { invoke } from "../foundation";
import type { BrowserAction } from "./browserApproval";
import { invalidBrowserAnswerText, noAnswerFromBrowserText } from "./taskBrowserTexts";

/** How the run and the tools reach the task browser; each failure is an error carrying the shell's text. */
export interface TaskBrowserBridge {
  start(url: string, sites: string[]): Promise<string>;
  observe(id: string): Promise<unknown>;
  scroll(id: string, direction: "up" | "down"): Promise<unknown>;
  back(id: string): Promise<unknown>;
  prepare(id: string, action: BrowserAction): Promise<{ ticket: string }>;
  execute(id: string, ticket: string, approve: boolean): Promise<unknown>;
  stop(id: string | null): Promise<void>;
}

/** Calls a task-browser command; a rejection becomes an error with the shell's text. */
export async function invokeWork<T = unknown>(command: string, args: Record<string, unknown>): Promise<T> {
  try {
    return await invoke<T>(command, args);
  } catch (error) {
    if (typeof error === "string") throw new Error(error, { cause: error });
    if (error instanceof Error) throw new Error(error.message, { cause: error });
    throw new Error(noAnswerFromBrowserText, { cause: error });
  }
}

export const workCommandBridge: Pick<TaskBrowserBridge, "start" | "observe" | "scroll" | "back" | "stop"> = {
  start: (url, sites) => invokeWork<string>("work_start", { url, sites }),
  observe: (id) => invokeWork("work_observe", { id }),
  scroll: (id, direction) =>
    invokeWork("work_navigate", { id, kind: direction === "up" ? "scroll-up" : "scroll-down" }),
  back: (id) => invokeWork("work_navigate", { id, kind: "back" }),
  stop: async (id) => {
    await invokeWork("work_stop", { id });
  },
};

/** The two commands of an action: `work_prepare` stores it and answers its ticket, `work_decide` spends it. */
export const workActionBridge: Pick<TaskBrowserBridge, "prepare" | "execute"> = {
  prepare: async (id, action) => {
    const answer = await invokeWork<{ ticket?: unknown } | null>("work_prepare", {
      id,
      action: action.action,
      target: action.target,
      value: action.value,
    });
    const ticket = answer?.ticket;
    if (typeof ticket !== "number" && typeof ticket !== "string") throw new Error(invalidBrowserAnswerText);
    return { ticket: String(ticket) };
  },
  execute: (id, ticket, approve) => invokeWork("work_decide", { id, ticket: Number(ticket), approve }),
};
