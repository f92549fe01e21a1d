import type { WorkAvailability, WorkProcessor } from "../../work";

/** What the chat screen's work mode needs of the service; a member the client lacks turns its feature off. */
export type ScreenWorkApi = {
  readonly status?: () => Promise<WorkAvailability>;
  readonly processor?: (brand: string) => Promise<WorkProcessor | null>;
  readonly create?: (body: Record<string, unknown>) => Promise<unknown>;
  readonly read?: (taskId: string) => Promise<unknown>;
  readonly message?: (sessionId: string, body: Record<string, unknown>) => Promise<unknown>;
  readonly setMode?: (sessionId: string, mode: string) => Promise<void>;
};

/** The client's work API, when it has one. */
export function workApiOf(transport: unknown): ScreenWorkApi | undefined {
  if (typeof transport !== "object" || transport === null || !("work" in transport)) return undefined;
  const work = (transport as { work?: unknown }).work;
  return typeof work === "object" && work !== null ? work : undefined;
}
