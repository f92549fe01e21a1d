import { useMemo, useState } from "react";
import { toast, usePlatform, useTransport } from "../foundation";
import { ChatStreamController, type ChatStreamDeps, type SendOptions } from "./chatStreamController";
import type { Message } from "./records";
import { useChatStore } from "./store/useChatStore";

export type ChatStream = {
  send: (text: string, options?: SendOptions) => Promise<void>;
  edit: (message: Message, text: string, options?: SendOptions) => Promise<void>;
  regenerate: (messageId: string, options?: SendOptions) => Promise<void>;
  switchBranch: (messageId: string) => Promise<void>;
  stop: () => Promise<void>;
  resumeIfStreaming: (messages: readonly Message[]) => Promise<void>;
};

/** Sends messages of the open conversation and follows their streamed replies into `useChatStore`. */
export function useChatStream(options: { onConversationCreated?: (conversationId: string) => void } = {}): ChatStream {
  const deps: ChatStreamDeps = {
    store: useChatStore,
    transport: useTransport(),
    platform: usePlatform(),
    notify: toast,
    onConversationCreated: options.onConversationCreated,
  };
  const [controller] = useState(() => new ChatStreamController(deps));
  // The controller outlives renders; it always works with the latest client, adapter and callback.
  controller.update(deps);
  return useMemo(
    () => ({
      send: controller.send,
      edit: controller.edit,
      regenerate: controller.regenerate,
      switchBranch: controller.switchBranch,
      stop: controller.stop,
      resumeIfStreaming: controller.resumeIfStreaming,
    }),
    [controller],
  );
}
