// Types of the stand-in's module surface, for the TypeScript tests that start it.

export const STANDIN_TOKEN: string;

export type LoggedRequest = {
  method: string;
  path: string;
  headers: Record<string, string | string[] | undefined>;
  body: string | null;
  status: number | null;
  at: string;
};

export type FaultSpec = {
  path: string;
  method?: string;
  status?: number;
  body?: unknown;
  bodyText?: string;
  contentType?: string;
  headers?: Record<string, string>;
  delayMs?: number;
  cutAfterEvents?: number;
  cutAfterBytes?: number;
  times?: number;
};

export type Standin = {
  url: string;
  port: number;
  close(): Promise<void>;
  readonly log: LoggedRequest[];
  faults: { add(spec: FaultSpec): number; remove(id: number): void; clear(): void; list(): FaultSpec[] };
  readonly store: { tokens: Set<string>; [key: string]: unknown };
  reset(): void;
  closed: Promise<void>;
};

export function startStandin(options?: { port?: number; lifetime?: number }): Promise<Standin>;
