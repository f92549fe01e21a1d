import { memo, useMemo } from "react";
import type { Message } from "../records";
import { TypesetContext } from "../markdown/typesetContext";
import { mayTypeset } from "../markdown/typesetNeeds";
import { TypesetTurnsContext } from "../markdown/typesetTurns";
import { useStreamingReply } from "../store/useStreamingReply";
import { MessageView, type MessageViewProps } from "./MessageView";
import { ModelStartupNotice } from "./ModelStartupNotice";
import { useNearView } from "./useNearView";

export type ThreadMessageProps = Omit<
  MessageViewProps,
  "message" | "streamingText" | "streamingCitations" | "streaming" | "thinkingLabel" | "thinkingSlot" | "watchNear"
> & {
  /** The message shown; none while its reply is still being written. */
  message?: Message;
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

/**
 * One entry of the thread: a message, or without one the reply being written, painted from the store at most once
 * per animation frame. Both are this one component, so that a reply that finishes keeps the view it was streamed
 * into (its rendered Markdown and its element) instead of mounting afresh.
 */
export const ThreadMessage = memo(function ThreadMessage({
  message,
  pendingLabel,
  onResponderJa,
  ...handlers
}: ThreadMessageProps) {
  const streaming = message === undefined;
  const live = useStreamingReply(streaming);
  // Formulas and code of a message far from the view are typeset once it nears it, piece by piece while the thread
  // is still; the reply being written is near from the start and typesets at once, and so is a message with
  // nothing to typeset, which is then not watched at all.
  const { near, turns, watch } = useNearView(streaming || !mayTypeset(message.text));
  const tool = live?.tool ?? null;
  const arranque = live?.arranque ?? null;
  const slot = useMemo(
    () => (arranque && !tool ? <ModelStartupNotice estado={arranque} onResponderJa={onResponderJa} /> : undefined),
    [arranque, tool, onResponderJa],
  );
  // A user's message has nothing to typeset.
  if (!streaming && message.role === "user") return <MessageView message={message} {...handlers} />;
  if (!streaming) {
    return (
      <TypesetContext value={near}>
        <TypesetTurnsContext value={turns}>
          <MessageView message={message} watchNear={watch} {...handlers} />
        </TypesetTurnsContext>
      </TypesetContext>
    );
  }
  const label = tool ? `A consultar ${tool}` : (live?.status ?? pendingLabel ?? null);
  return (
    // The same tree as above, so that the finished reply keeps its view.
    <TypesetContext value={near}>
      <TypesetTurnsContext value={turns}>
        <MessageView
          message={placeholder}
          watchNear={watch}
          streamingText={live?.text ?? ""}
          streamingCitations={live?.citations}
          streaming
          thinkingLabel={label}
          thinkingSlot={slot}
        />
      </TypesetTurnsContext>
    </TypesetContext>
  );
});
