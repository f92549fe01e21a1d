import type { ReactNode } from "react";

export type TaskBrowserProviderProps = {
  children?: ReactNode;
  serverUrl: string;
  token: string;
  /** The shell's task-browser commands unless given. */
  bridge?: unknown;
};

/** Placeholder of the local task browser's provider until it lands: no local task can run, so it provides nothing. */
export function TaskBrowserProvider({ children }: TaskBrowserProviderProps) {
  return <>{children}</>;
}
