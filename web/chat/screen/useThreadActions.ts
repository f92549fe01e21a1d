import { useCallback } from "react";
import { useLatest } from "../../foundation";
import type { ModelChoice } from "../modelMemory";
import type { Attachment, Message, Model } from "../records";
import { useChatStore } from "../store/useChatStore";
import type { useChatStream } from "../useChatStream";
import { newMessageOptions, replyOptions } from "./chatChoices";

const verifyPrompt =
  "Verifica a tua resposta anterior com uma pesquisa na web: confirma os factos com fontes atuais e corrige o que estiver desatualizado ou errado.";

type Options = {
  models: readonly Model[];
  choice: ModelChoice;
  imageMode: boolean;
  temporary: boolean;
  stream: ReturnType<typeof useChatStream>;
};

/**
 * What the thread and the composer ask of the stream: send, edit, regenerate, answer now with another model, verify
 * on the web. The handlers keep their identity, so that only the streaming message renders again on each delta.
 */
export function useThreadActions(options: Options) {
  const latestRef = useLatest(options);
  const sendChat = useCallback(
    (text: string, attachments: Attachment[] = [], extra: { webSearch?: boolean } = {}) => {
      const { models: all, choice: chosen, imageMode: image, temporary: temp, stream: chat } = latestRef.current;
      void chat.send(text, {
        ...newMessageOptions(all, chosen, { attachments, imageMode: image, temporary: temp }),
        ...extra,
      });
    },
    [latestRef],
  );
  const onEdit = useCallback(
    (message: Message, text: string) => {
      const { models: all, choice: chosen, stream: chat } = latestRef.current;
      void chat.edit(message, text, replyOptions(all, chosen));
    },
    [latestRef],
  );
  const onRegenerate = useCallback(
    (messageId: string) => {
      const { models: all, choice: chosen, stream: chat } = latestRef.current;
      void chat.regenerate(messageId, replyOptions(all, chosen));
    },
    [latestRef],
  );
  const onResponderJa = useCallback(
    (modelId: string) => {
      const streamingId = useChatStore.getState().streamingId;
      if (streamingId !== null) void latestRef.current.stream.regenerate(streamingId, { model: modelId });
    },
    [latestRef],
  );
  const onVerify = useCallback(() => sendChat(verifyPrompt, [], { webSearch: true }), [sendChat]);
  return { sendChat, onEdit, onRegenerate, onResponderJa, onVerify };
}
