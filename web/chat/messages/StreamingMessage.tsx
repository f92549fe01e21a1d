import { useMemo } from "react";
import type { Message } from "../records";
import { useChatStore } from "../store/useChatStore";
import { MessageView } from "./MessageView";
import { ModelStartupNotice } from "./ModelStartupNotice";

export type StreamingMessageProps = {
  pendingLabel?: string;
  onResponderJa?: (modelId: string) => void;
};

// The placeholder under which the streamed text is shown; it has no id of its own.
const placeholder: Message = {
  id: "",
  conversationId: "",
  parentId: null,
  role: "assistant",
  content: [],
  text: "",
  model: null,
  status: "streaming",
  inputTokens: 0,
  outputTokens: 0,
  costUsd: 0,
  error: null,
  createdAt: "",
};

/** The reply being written, painted from the store at most once per animation frame. */
export function StreamingMessage({ pendingLabel, onResponderJa }: StreamingMessageProps) {
  const text = useChatStore((state) => state.streamingText);
  const citations = useChatStore((state) => state.streamingCitations);
  const tool = useChatStore((state) => state.streamingTool);
  const status = useChatStore((state) => state.streamingStatus);
  const arranque = useChatStore((state) => state.streamingArranque);
  const label = tool ? `A consultar ${tool}` : (status ?? pendingLabel ?? null);
  const slot = useMemo(
    () => (arranque && !tool ? <ModelStartupNotice estado={arranque} onResponderJa={onResponderJa} /> : undefined),
    [arranque, tool, onResponderJa],
  );
  return (
    <MessageView
      message={placeholder}
      streamingText={text}
      streamingCitations={citations}
      streaming
      thinkingLabel={label}
      thinkingSlot={slot}
    />
  );
}
