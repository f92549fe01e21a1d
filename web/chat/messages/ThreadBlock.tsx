import { memo } from "react";
import type { Message } from "../records";
import { ThreadMessage, type ThreadMessageProps } from "./ThreadMessage";

export type ThreadBlockProps = Omit<ThreadMessageProps, "message" | "pendingLabel" | "onResponderJa"> & {
  /** The whole thread; the block shows its messages from `start` to before `end`. */
  messages: readonly Message[];
  start: number;
  end: number;
  /** The message offered verification, when it is in this block. */
  verifiable: string | null;
};

/**
 * A block of a long thread (see `threadBlocks`). It renders again only when its own messages change, so that a
 * step that mounts older messages above it costs the thread nothing here.
 */
export const ThreadBlock = memo(function ThreadBlock({
  messages,
  start,
  end,
  verifiable,
  onVerify,
  ...handlers
}: ThreadBlockProps) {
  return (
    <div className="vn-thread-block">
      {messages.slice(start, end).map((message) => (
        <ThreadMessage
          key={message.id}
          message={message}
          onVerify={message.id === verifiable ? onVerify : undefined}
          {...handlers}
        />
      ))}
    </div>
  );
}, sameBlock);

/** Equal when every prop is, and the block's own messages are the same ones (the thread around them may differ). */
function sameBlock(before: ThreadBlockProps, after: ThreadBlockProps): boolean {
  for (const name of Object.keys(after) as Array<keyof ThreadBlockProps>) {
    if (name !== "messages" && before[name] !== after[name]) return false;
  }
  if (Object.keys(before).length !== Object.keys(after).length) return false;
  if (before.messages === after.messages) return true;
  for (let at = after.start; at < after.end; at++) if (before.messages[at] !== after.messages[at]) return false;
  return true;
}
