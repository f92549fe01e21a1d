// The task view's debounced re-read: many events in a burst read the task once, 700 ms after the first.

export const REREAD_DELAY_MS = 700;

export interface DebouncedReread {
  /** Asks for a read; ignored while one is already scheduled. */
  readonly request: () => void;
  /** Drops a scheduled read: the view went away or moved to another task. */
  readonly cancel: () => void;
}

export function debouncedReread(read: () => void): DebouncedReread {
  let timer: ReturnType<typeof setTimeout> | null = null;
  return {
    request: () => {
      if (timer !== null) return;
      timer = setTimeout(() => {
        timer = null;
        read();
      }, REREAD_DELAY_MS);
    },
    cancel: () => {
      if (timer !== null) clearTimeout(timer);
      timer = null;
    },
  };
}
