export type ToastTone = "error" | "info";
export type Toast = { id: number; message: string; tone: ToastTone };

type Listener = (toasts: readonly Toast[]) => void;

const lifetimeMs: Record<ToastTone, number> = { error: 6000, info: 3500 };

// One queue for the page's whole life, shared by every mounted viewport.
let queue: readonly Toast[] = [];
let nextId = 1;
const listeners = new Set<Listener>();

function publish(next: readonly Toast[]): void {
  queue = next;
  for (const listener of listeners) listener(queue);
}

export function currentToasts(): readonly Toast[] {
  return queue;
}

export function subscribeToasts(listener: Listener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function showToast(message: string, tone: ToastTone): number {
  const id = nextId++;
  publish([...queue, { id, message, tone }]);
  setTimeout(() => dismissToast(id), lifetimeMs[tone]);
  return id;
}

export function dismissToast(id: number): void {
  if (!queue.some((entry) => entry.id === id)) return;
  publish(queue.filter((entry) => entry.id !== id));
}

export const toast = {
  error: (message: string): number => showToast(message, "error"),
  info: (message: string): number => showToast(message, "info"),
};
