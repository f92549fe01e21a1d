import type { NativeBridge, NativeEvent, Unlisten } from "../bridge";

export type FakeCommand = (args: Record<string, unknown>) => unknown;

export type FakeBridge = {
  /** Every call in order, with its arguments. */
  calls: Array<{ cmd: string; args: Record<string, unknown> }>;
  /** Delivers a shell event to the page's listeners. */
  emit: (event: string, payload: unknown) => void;
  /** Delivers a message on a channel. */
  send: (channelId: number, message: unknown) => void;
  uninstall: () => void;
};

/**
 * Installs a stand-in for the shell's page interface. A command's handler answers its value (or a promise); a
 * handler that throws rejects the call with what it threw, as the shell rejects with a plain string. A command
 * without a handler is rejected the way the shell rejects an unknown name.
 */
export function installFakeBridge(commands: Record<string, FakeCommand> = {}): FakeBridge {
  const calls: FakeBridge["calls"] = [];
  const listeners = new Map<string, Set<(event: NativeEvent) => void>>();
  let nextListener = 1;
  const channels = new Map<number, (message: unknown) => void>();
  let nextChannel = 1;

  const bridge: NativeBridge = Object.freeze({
    invoke(cmd: string, args: Record<string, unknown>): Promise<unknown> {
      calls.push({ cmd, args });
      const handler = commands[cmd];
      if (!handler) return Promise.reject(`Command ${cmd} not found`);
      try {
        return Promise.resolve(handler(args));
      } catch (error) {
        return Promise.reject(error);
      }
    },
    listen(event: string, handler: (event: NativeEvent) => void): Unlisten {
      const set = listeners.get(event) ?? new Set();
      set.add(handler);
      listeners.set(event, set);
      return () => set.delete(handler);
    },
    channel(handler: (message: unknown) => void): number {
      const id = nextChannel++;
      channels.set(id, handler);
      return id;
    },
  });

  const holder = window as unknown as { __VADIVARI_NATIVE__?: NativeBridge };
  holder.__VADIVARI_NATIVE__ = bridge;
  return {
    calls,
    // Delivered the way the shell's page script delivers it: the name, a listener id and the payload.
    emit: (event, payload) =>
      listeners.get(event)?.forEach((handler) => handler({ event, id: nextListener++, payload })),
    send: (channelId, message) => channels.get(channelId)?.(message),
    uninstall: () => {
      delete holder.__VADIVARI_NATIVE__;
    },
  };
}
