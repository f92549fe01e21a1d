import { create } from "zustand";
import type { Attachment, CitationPart, Message } from "../records";
import { initialChatState, type ChatStoreState, type StartupNotice } from "./initialState";
import { chatReducer, type ChatAction } from "./reducer";

export type ChatStoreActions = {
  setThread: (conversationId: string | null, messages: Message[]) => void;
  showPendingUser: (message: Message) => void;
  dropMessage: (id: string) => void;
  startStreaming: (id: string, user?: Message | null) => void;
  setStreamingText: (text: string) => void;
  setStreamingCitations: (citations: CitationPart[]) => void;
  setStreamingTool: (tool: string | null) => void;
  setStreamingStatus: (status: string | null) => void;
  setStreamingArranque: (notice: StartupNotice | null) => void;
  finishStreaming: (message: Message) => void;
  failStreaming: (error: string, message?: Message | null) => void;
  devolverAoComposer: (texto: string, anexos: Attachment[]) => void;
  limparDevolvida: () => void;
  reset: () => void;
};

export type ChatStore = ChatStoreState & ChatStoreActions;

// Numbers hand-backs over the whole run, so the composer sees each one even when the text repeats.
function createHandBackNumbers() {
  let last = 0;
  return {
    next: (): number => ++last,
    reset: (): void => {
      last = 0;
    },
  };
}

const handBacks = createHandBackNumbers();

/** Numbers the hand-backs from 1 again. */
export function resetHandBacks(): void {
  handBacks.reset();
}

/** A chat store; the app has one (`useChatStore`), tests make their own. */
export function createChatStore() {
  return create<ChatStore>()((set) => {
    const dispatch = (action: ChatAction) => set((state) => chatReducer(state, action));
    return {
      ...initialChatState,
      setThread: (conversationId, messages) => dispatch({ type: "setThread", conversationId, messages }),
      showPendingUser: (message) => dispatch({ type: "showPendingUser", message }),
      dropMessage: (id) => dispatch({ type: "dropMessage", id }),
      startStreaming: (id, user) => dispatch({ type: "startStreaming", id, user: user ?? null }),
      setStreamingText: (text) => dispatch({ type: "setStreamingText", text }),
      setStreamingCitations: (citations) => dispatch({ type: "setStreamingCitations", citations }),
      setStreamingTool: (tool) => dispatch({ type: "setStreamingTool", tool }),
      setStreamingStatus: (status) => dispatch({ type: "setStreamingStatus", status }),
      setStreamingArranque: (notice) => dispatch({ type: "setStreamingArranque", notice }),
      finishStreaming: (message) => dispatch({ type: "finishStreaming", message }),
      failStreaming: (error, message) => dispatch({ type: "failStreaming", error, message: message ?? null }),
      devolverAoComposer: (texto, anexos) =>
        dispatch({ type: "devolverAoComposer", texto, anexos, n: handBacks.next() }),
      limparDevolvida: () => dispatch({ type: "limparDevolvida" }),
      reset: () => dispatch({ type: "reset" }),
    };
  });
}

/** The one store of the open conversation. */
export const useChatStore = createChatStore();

/** The store as the stream logic reaches it: read the state, replace it whole (pure steps), or patch it. */
export type ChatStoreApi = {
  getState: () => ChatStore;
  setState: (next: ChatStore | Partial<ChatStoreState>) => void;
};
