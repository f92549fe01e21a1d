import { ArrowDown } from "lucide-react";
import { useRef } from "react";
import type { Message } from "../records";
import { useChatStore } from "../store/useChatStore";
import type { ExportDocHandler } from "./documentFormats";
import type { FeedbackHandler } from "./feedback";
import { ReplyKeys } from "./replyKeys";
import { ThreadMessage } from "./ThreadMessage";
import { useScrollFollow } from "./useScrollFollow";

export type MessageListProps = {
  onEdit?: (message: Message, text: string) => void;
  onRegenerate?: (messageId: string) => void;
  onSwitchBranch?: (messageId: string) => unknown;
  modelLabels?: Readonly<Record<string, string>>;
  onExportDoc?: ExportDocHandler;
  pendingLabel?: string;
  onVerify?: () => void;
  onOpenCanvas?: (text: string, title: string) => void;
  onResponderJa?: (modelId: string) => void;
  onFeedback?: FeedbackHandler;
};

/** The open conversation's thread, the reply being written, and the error of a failed send. */
export function MessageList({
  onEdit,
  onRegenerate,
  onSwitchBranch,
  modelLabels,
  onExportDoc,
  pendingLabel,
  onVerify,
  onOpenCanvas,
  onResponderJa,
  onFeedback,
}: MessageListProps) {
  const messages = useChatStore((state) => state.messages);
  const conversationId = useChatStore((state) => state.conversationId);
  const busy = useChatStore((state) => state.streamingId !== null || state.pending);
  const error = useChatStore((state) => state.error);
  const { ref: scrollerRef, logRef, atBottom, scrollToBottom } = useScrollFollow();
  const last = messages.at(-1);
  const verifiable = last?.role === "assistant" && !busy ? last.id : null;
  const keys = useRef<ReplyKeys>(null);
  const replyKeys = (keys.current ??= new ReplyKeys());
  const replyKey = replyKeys.update(conversationId, busy, messages);

  // One flat list: the reply being written sits among the messages, so it stays the same entry once it is one.
  const entries = messages.map((message) => (
    <ThreadMessage
      key={replyKeys.keyOf(message.id)}
      message={message}
      onEdit={onEdit}
      onRegenerate={onRegenerate}
      onSwitchBranch={onSwitchBranch}
      modelLabels={modelLabels}
      onExportDoc={onExportDoc}
      onVerify={message.id === verifiable ? onVerify : undefined}
      onOpenCanvas={onOpenCanvas}
      onFeedback={onFeedback}
    />
  ));
  if (busy) entries.push(<ThreadMessage key={replyKey} pendingLabel={pendingLabel} onResponderJa={onResponderJa} />);

  return (
    <div ref={scrollerRef} className="vn-thread">
      <div ref={logRef} className="vn-thread-inner" role="log" aria-live="polite" aria-atomic="false">
        {entries}
        {error ? (
          <div className="vn-error" role="alert">
            {error}
          </div>
        ) : null}
      </div>
      <div className="vn-sr-only" role="status">
        {busy ? "A escrever a resposta…" : ""}
      </div>
      {!atBottom ? (
        <button
          type="button"
          className="vn-scroll-down"
          aria-label="Ir para o fim"
          title="Ir para o fim"
          onClick={scrollToBottom}
        >
          <ArrowDown size={16} aria-hidden="true" />
        </button>
      ) : null}
    </div>
  );
}
