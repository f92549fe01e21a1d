import { cancelProjectCommand, runProjectCommand, type CommandOutput } from "./nativeCode";

export const defaultCommandTimeoutMs = 120_000;
const minTimeoutMs = 1_000;
const maxTimeoutMs = 600_000;

/** The time-out the shell accepts: a whole number of ms in its range. */
export function commandTimeoutMs(timeout: number): number {
  if (!Number.isFinite(timeout)) return defaultCommandTimeoutMs;
  return Math.round(Math.min(maxTimeoutMs, Math.max(minTimeoutMs, timeout)));
}

/** Runs a shell command in the project folder under its own run id; aborting the signal cancels the run. */
export async function runCommand(
  folder: string,
  command: string,
  signal?: AbortSignal,
  timeout: number = defaultCommandTimeoutMs,
): Promise<CommandOutput> {
  const runId = crypto.randomUUID();
  if (signal?.aborted) return { code: -1, stdout: "", stderr: "", cancelled: true };
  const onAbort = () => {
    cancelProjectCommand(runId).catch(() => undefined);
  };
  signal?.addEventListener("abort", onAbort, { once: true });
  try {
    return await runProjectCommand({ root: folder, command, runId, timeoutMs: commandTimeoutMs(timeout) });
  } finally {
    signal?.removeEventListener("abort", onAbort);
  }
}
