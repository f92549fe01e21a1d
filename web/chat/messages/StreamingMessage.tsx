import { ThreadMessage } from "./ThreadMessage";

export type StreamingMessageProps = {
  pendingLabel?: string;
  onResponderJa?: (modelId: string) => void;
};

/** The reply being written, painted from the store at most once per animation frame. */
export function StreamingMessage({ pendingLabel, onResponderJa }: StreamingMessageProps) {
  return <ThreadMessage pendingLabel={pendingLabel} onResponderJa={onResponderJa} />;
}
