/**
 * The one module that touches the shell's injected page interface. The shell defines a frozen
 * `window.__VADIVARI_NATIVE__` at document start in the main window only; in any other page it is missing and every
 * call below rejects asynchronously (callers' catch paths run; nothing throws synchronously).
 *
 * Native rejections are plain strings, never Error objects.
 */

export type Unlisten = () => void;

/** What the shell hands a listener: the event's name, the listener's id and the payload. */
export type NativeEvent = { event: string; id: number; payload: unknown };

export type NativeBridge = {
  invoke(cmd: string, args: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (event: NativeEvent) => void): Unlisten | Promise<Unlisten>;
  channel(handler: (message: unknown) => void): number | Promise<number>;
};

/** Rejection text of every call made outside the shell. */
export const outsideShellText = "A app desktop não está disponível nesta página.";

/** Every call made outside the shell rejects with the shell's own kind of reason: a plain string. */
function outsideShell(): never {
  // eslint-disable-next-line @typescript-eslint/only-throw-error -- native rejections are strings; callers show them
  throw outsideShellText;
}

function nativeBridge(): NativeBridge | undefined {
  if (typeof window === "undefined") return undefined;
  const candidate = (window as unknown as { __VADIVARI_NATIVE__?: Partial<NativeBridge> }).__VADIVARI_NATIVE__;
  return typeof candidate?.invoke === "function" ? (candidate as NativeBridge) : undefined;
}

/** The framework's page flag: true only inside the shell's main window. */
export function isInsideShell(): boolean {
  return nativeBridge() !== undefined;
}

/** Calls a native command (or a framework service `plugin:<group>|<command>`) with one JSON object of arguments. */
export async function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const bridge = nativeBridge();
  if (!bridge) outsideShell();
  return (await bridge.invoke(cmd, args)) as T;
}

/** Listens to a shell event; the handler gets the event's payload. Answers the function that stops listening. */
export async function listen(event: string, handler: (payload: unknown) => void): Promise<Unlisten> {
  const bridge = nativeBridge();
  if (!bridge || typeof bridge.listen !== "function") outsideShell();
  // The shell may deliver an event without its envelope; the handler then gets no payload.
  return await bridge.listen(event, (delivered: NativeEvent | undefined) => handler(delivered?.payload));
}

/** Opens a channel for ordered native messages (update progress); answers its id for the call's arguments. */
export async function channel(handler: (message: unknown) => void): Promise<number> {
  const bridge = nativeBridge();
  if (!bridge || typeof bridge.channel !== "function") outsideShell();
  return await bridge.channel(handler);
}
