import { useShallow } from "zustand/react/shallow";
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

/**
 * The reply being written, for a view that shows it (`active`), else null. One subscription either way, and a view
 * that is not active never renders again for a stream.
 */
export function useStreamingReply(active: boolean): StreamingReply | null {
  return useChatStore(
    useShallow((state) =>
      active
        ? {
            text: state.streamingText,
            citations: state.streamingCitations,
            tool: state.streamingTool,
            status: state.streamingStatus,
            arranque: state.streamingArranque,
          }
        : null,
    ),
  );
}
