export type ToastTone = "error" | "info";
export type Toast = { id: number; message: string; tone: ToastTone };

type Listener = (toasts: readonly Toast[]) => void;

const lifetimeMs: Record<ToastTone, number> = { error: 6000, info: 3500 };

export type ToastQueue = {
  current: () => readonly Toast[];
  subscribe: (listener: Listener) => () => void;
  show: (message: string, tone: ToastTone) => number;
  dismiss: (id: number) => void;
  /** Empties the queue, forgets its listeners and timers, and numbers from 1 again. */
  reset: () => void;
};

export function createToastQueue(): ToastQueue {
  let queue: readonly Toast[] = [];
  let nextId = 1;
  const listeners = new Set<Listener>();
  const timers = new Map<number, ReturnType<typeof setTimeout>>();

  const publish = (next: readonly Toast[]) => {
    queue = next;
    for (const listener of listeners) listener(queue);
  };
  const dismiss = (id: number) => {
    clearTimeout(timers.get(id));
    timers.delete(id);
    if (!queue.some((entry) => entry.id === id)) return;
    publish(queue.filter((entry) => entry.id !== id));
  };
  return {
    current: () => queue,
    subscribe: (listener) => {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
    show: (message, tone) => {
      const id = nextId++;
      publish([...queue, { id, message, tone }]);
      timers.set(
        id,
        setTimeout(() => dismiss(id), lifetimeMs[tone]),
      );
      return id;
    },
    dismiss,
    reset: () => {
      for (const timer of timers.values()) clearTimeout(timer);
      timers.clear();
      listeners.clear();
      queue = [];
      nextId = 1;
    },
  };
}

// One queue for the page's whole life, shared by every mounted viewport.
const pageToasts = createToastQueue();

export const currentToasts = (): readonly Toast[] => pageToasts.current();
export const subscribeToasts = (listener: Listener): (() => void) => pageToasts.subscribe(listener);
export const showToast = (message: string, tone: ToastTone): number => pageToasts.show(message, tone);
export const dismissToast = (id: number): void => pageToasts.dismiss(id);
export const resetToasts = (): void => pageToasts.reset();

export const toast = {
  error: (message: string): number => showToast(message, "error"),
  info: (message: string): number => showToast(message, "info"),
};
