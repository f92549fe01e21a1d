import { toast } from "./toasts";

/**
 * Runs `action` for a change the caller has already made on screen; when it fails, `revert` undoes the change and
 * one error toast says so.
 */
export function runOptimistic(revert: () => void, action: () => Promise<unknown>, errorText: string): Promise<void> {
  let running: Promise<unknown>;
  try {
    running = action();
  } catch (error) {
    running = Promise.reject(error as Error);
  }
  return running.then(
    () => undefined,
    (error: unknown) => {
      revert();
      toast.error(errorText);
      console.error(`[toast] ${errorText}`, error);
    },
  );
}
