import { ArrowDown } from "lucide-react";
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { flushSync } from "react-dom";
import { useScrollAnchor } from "../../foundation";
import type { Message } from "../records";
import { useChatStore } from "../store/useChatStore";
import type { ExportDocHandler } from "./documentFormats";
import type { FeedbackHandler } from "./feedback";
import { ReplyKeys } from "./replyKeys";
import { NearView } from "./nearView";
import { blockSize, blockedEnd, threadBlocks } from "./threadBlocks";
import { NearViewContext } from "./NearViewContext";
import { ThreadBlock } from "./ThreadBlock";
import { ThreadMessage } from "./ThreadMessage";
import { useScrollFollow } from "./useScrollFollow";
import { useThreadFill } from "./useThreadFill";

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
  const { ref: followRef, logRef, atBottom, following, scrollToBottom } = useScrollFollow();
  const scroller = useRef<HTMLDivElement | null>(null);
  const scrollerRef = useCallback(
    (element: HTMLDivElement | null) => {
      scroller.current = element;
      followRef(element);
    },
    [followRef],
  );
  // What grows or shrinks above the view (a reply typeset as it nears it, older messages mounted) keeps the reader's
  // place; following the end keeps its own.
  useScrollAnchor(scroller, following);
  const [nearView] = useState(() => new NearView({ run: (onNear) => flushSync(onNear) }));
  useLayoutEffect(() => () => nearView.disconnect(), [nearView]);
  // After every commit: the messages mounted by it learn before the paint whether they are near the view.
  useLayoutEffect(() => {
    nearView.settle(scroller.current, atBottom);
  });
  // A long thread groups the messages it was opened with in blocks (see `threadBlocks`); what comes after them
  // in this view, the reply being written among it, follows as one flat list, so it stays the same entry once it is
  // a message.
  const opened = (key: string | null) => ({ key, end: blockedEnd(messages.length), size: blockSize(messages.length) });
  const [blocking, setBlocking] = useState(() => opened(conversationId));
  let blocked = blocking;
  if (blocking.key !== conversationId) {
    blocked = opened(conversationId);
    setBlocking(blocked);
  }
  // A long thread mounts its older messages a few per frame, after the settling above has measured each step.
  const { from, fillAll } = useThreadFill(messages.length, conversationId);
  // A printed thread shows every message, every formula and every highlighted block.
  useEffect(() => {
    const printAll = () => {
      flushSync(fillAll);
      flushSync(() => nearView.releaseAll());
    };
    window.addEventListener("beforeprint", printAll);
    return () => window.removeEventListener("beforeprint", printAll);
  }, [nearView, fillAll]);
  const last = messages.at(-1);
  const verifiable = last?.role === "assistant" && !busy ? last.id : null;
  const keys = useRef<ReplyKeys>(null);
  const replyKeys = (keys.current ??= new ReplyKeys());
  const replyKey = replyKeys.update(conversationId, busy, messages);

  const handlers = { onEdit, onRegenerate, onSwitchBranch, modelLabels, onExportDoc, onOpenCanvas, onFeedback };
  const entries: ReactNode[] = threadBlocks(from, blocked.end, messages.length, blocked.size).map((block) => (
    // The messages a thread was opened with keep their ids as keys: a reply streamed in this view comes after them.
    <ThreadBlock
      key={`block-${String(block.key)}`}
      messages={messages}
      start={block.start}
      end={block.end}
      verifiable={block.end === messages.length ? verifiable : null}
      onVerify={onVerify}
      {...handlers}
    />
  ));
  const entry = (message: Message) => (
    <ThreadMessage
      key={replyKeys.keyOf(message.id)}
      message={message}
      onVerify={message.id === verifiable ? onVerify : undefined}
      {...handlers}
    />
  );
  const flatFrom = Math.max(from, blocked.end);
  for (const message of flatFrom === 0 ? messages : messages.slice(flatFrom)) entries.push(entry(message));
  if (busy) entries.push(<ThreadMessage key={replyKey} pendingLabel={pendingLabel} onResponderJa={onResponderJa} />);

  return (
    <div ref={scrollerRef} className="vn-thread">
      <div
        ref={logRef}
        className="vn-thread-inner"
        role="log"
        aria-live="polite"
        aria-atomic="false"
        // While older messages are still being mounted above, what comes in is not news to read out.
        aria-busy={from > 0 ? true : undefined}
      >
        <NearViewContext value={nearView}>{entries}</NearViewContext>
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
