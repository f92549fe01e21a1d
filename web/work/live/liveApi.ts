import type { LiveCommand } from "../records";

/** What the live views need of the service's `workLive` member (the API client's own member fits it). */
export interface LiveApi {
  readonly connect: (taskId: string, signal?: AbortSignal) => AsyncIterable<unknown>;
  readonly command: (taskId: string, command: LiveCommand) => Promise<unknown>;
}

export interface ReplayApi {
  /** The key-frames as the service sends them; the replay view reads each one. */
  readonly keyframes: (taskId: string) => Promise<readonly unknown[]>;
  readonly keyframe: (taskId: string, seq: number) => Promise<Blob>;
}
