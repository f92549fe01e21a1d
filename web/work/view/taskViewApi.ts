import type { LiveApi, ReplayApi } from "../live/liveApi";
import type { LiveCommand } from "../records";

/** What the task view needs of the service; the API client fits it, and a member it lacks hides what needs it. */
export interface TaskViewApi {
  readonly work?: {
    readonly read: (taskId: string) => Promise<unknown>;
    readonly decide?: (
      taskId: string,
      action: string,
      ticket: string | number | undefined,
      options?: { sempre?: boolean },
    ) => Promise<unknown>;
    readonly session?: (sessionId: string, after?: number) => Promise<unknown>;
    readonly events?: (sessionId: string, after: number, signal?: AbortSignal) => AsyncIterable<unknown>;
    readonly message?: (sessionId: string, message: Record<string, unknown>) => Promise<unknown>;
    readonly continue?: (sessionId: string, requestId: string) => Promise<unknown>;
    readonly audit?: (sessionId: string) => Promise<readonly unknown[]>;
    readonly files?: (sessionId: string) => Promise<readonly unknown[]>;
    readonly fileBlob?: (path: string) => Promise<Blob>;
    readonly saveToLibrary?: (fileId: string) => Promise<unknown>;
  };
  readonly workLive?: LiveApi &
    ReplayApi & { readonly command: (taskId: string, command: LiveCommand) => Promise<unknown> };
  readonly conversations?: {
    readonly get?: (id: string) => Promise<unknown>;
    readonly createShare?: (id: string) => Promise<unknown>;
  };
}

export type TaskWorkApi = NonNullable<TaskViewApi["work"]>;
