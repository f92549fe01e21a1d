import type { ChatRequest } from "./records";

// What the chat needs of the API client and the platform adapter. The foundation's `ApiClient` and `Platform`
// have these members; the chat's logic depends on nothing more, so tests hand it small fakes.

/** The answer to a POST /api/chat: the reply's ids from the headers and its event stream. */
export type ReplyStream = {
  conversationId: string;
  messageId: string;
  /** The stream's parsed JSON values in order; leaving the loop closes the stream. */
  events: AsyncIterable<unknown>;
  /** Cancels the answer's body, for a reply that nobody will read. */
  disconnect: () => void;
};

export interface ChatTransport {
  send(request: ChatRequest): Promise<ReplyStream>;
  /** The same reply's events from `cursor` (UTF-16 code units already received) on. */
  resume(messageId: string, cursor: number): AsyncIterable<unknown>;
  stop(messageId: string): Promise<void>;
  warmup(options: { gatilho: string }): Promise<void>;
  readonly conversations: {
    get(id: string): Promise<{ messages: unknown }>;
    switchBranch(id: string, messageId: string): Promise<unknown>;
  };
}

export interface ChatPlatform {
  replaceUrl(path: string): void;
  copyText(text: string): Promise<void>;
}

export interface ChatNotifier {
  error(text: string): unknown;
}
