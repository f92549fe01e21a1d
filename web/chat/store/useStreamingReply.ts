import { useSyncExternalStore } from "react";
import type { CitationPart } from "../records";
import type { StartupNotice } from "./initialState";
import { useChatStore } from "./useChatStore";

export type StreamingReply = {
  text: string;
  citations: CitationPart[];
  tool: string | null;
  status: string | null;
  arranque: StartupNotice | null;
};

// Only one reply is written at a time, so one kept answer serves: the same object while its fields stay the same.
let kept: StreamingReply | null = null;

function streamingReply(): StreamingReply {
  const state = useChatStore.getState();
  if (
    kept?.text !== state.streamingText ||
    kept.citations !== state.streamingCitations ||
    kept.tool !== state.streamingTool ||
    kept.status !== state.streamingStatus ||
    kept.arranque !== state.streamingArranque
  ) {
    kept = {
      text: state.streamingText,
      citations: state.streamingCitations,
      tool: state.streamingTool,
      status: state.streamingStatus,
      arranque: state.streamingArranque,
    };
  }
  return kept;
}

const subscribeToStore = (onChange: () => void) => useChatStore.subscribe(onChange);
const subscribeToNothing = () => () => undefined;
const noReply = () => null;

/**
 * The reply being written, for a view that shows it (`active`), else null. Only an active view listens to the store:
 * the finished messages of a long thread neither hold a subscription each nor run on every change of the stream.
 */
export function useStreamingReply(active: boolean): StreamingReply | null {
  return useSyncExternalStore(
    active ? subscribeToStore : subscribeToNothing,
    active ? streamingReply : noReply,
    active ? streamingReply : noReply,
  );
}
