import type { Attachment, CitationPart, Message, ModelAlternative } from "../records";

/** The model start-up notice: `inicio` in ms since the epoch. */
export type StartupNotice = { texto: string; inicio: number; alternativa?: ModelAlternative };

/** Text and attachments handed back to the composer; `n` tells one hand-back from the next. */
export type HandBack = { texto: string; anexos: Attachment[]; n: number };

export type ChatStoreState = {
  conversationId: string | null;
  /** The shown thread, one path through the branches, oldest first. */
  messages: Message[];
  streamingId: string | null;
  /** The streamed text as last painted. */
  streamingText: string;
  streamingCitations: CitationPart[];
  streamingTool: string | null;
  streamingStatus: string | null;
  streamingArranque: StartupNotice | null;
  /** A user message was sent and its reply has not begun. */
  pending: boolean;
  /** Failure text shown under the thread. */
  error: string | null;
  devolvida: HandBack | null;
};

export const initialChatState: ChatStoreState = {
  conversationId: null,
  messages: [],
  streamingId: null,
  streamingText: "",
  streamingCitations: [],
  streamingTool: null,
  streamingStatus: null,
  streamingArranque: null,
  pending: false,
  error: null,
  devolvida: null,
};
