import { toolLabel } from "../chatEvents";
import { assistantMessage, type Attachment, type ChatEvent, type CitationPart, type Message } from "../records";
import type { ChatStoreState, StartupNotice } from "./initialState";

// Pure state changes of the chat store. Every function answers its input unchanged (the same object) when nothing
// changes, so that the store notifies no one.

export type ChatAction =
  | { type: "setThread"; conversationId: string | null; messages: Message[] }
  | { type: "showPendingUser"; message: Message }
  | { type: "dropMessage"; id: string }
  | { type: "startStreaming"; id: string; user?: Message | null }
  | { type: "setStreamingText"; text: string }
  | { type: "setStreamingCitations"; citations: CitationPart[] }
  | { type: "setStreamingTool"; tool: string | null }
  | { type: "setStreamingStatus"; status: string | null }
  | { type: "setStreamingArranque"; notice: StartupNotice | null }
  | { type: "finishStreaming"; message: Message }
  | { type: "failStreaming"; error: string; message?: Message | null }
  | { type: "devolverAoComposer"; texto: string; anexos: Attachment[]; n: number }
  | { type: "limparDevolvida" }
  | { type: "reset" };

const clearedStreaming = {
  streamingId: null,
  streamingText: "",
  streamingCitations: [] as CitationPart[],
  streamingTool: null,
  streamingStatus: null,
  streamingArranque: null,
};

function sameNotice(a: StartupNotice | null, b: StartupNotice | null): boolean {
  if (a === b) return true;
  if (!a || !b) return false;
  return (
    a.texto === b.texto &&
    a.inicio === b.inicio &&
    a.alternativa?.spec === b.alternativa?.spec &&
    a.alternativa?.label === b.alternativa?.label
  );
}

function withMessage(messages: Message[], message: Message): Message[] {
  return messages.some((existing) => existing.id === message.id) ? messages : [...messages, message];
}

function patch<S extends ChatStoreState>(state: S, changes: Partial<ChatStoreState>): S {
  return { ...state, ...changes };
}

export function chatReducer<S extends ChatStoreState>(state: S, action: ChatAction): S {
  switch (action.type) {
    case "setThread":
      return patch(state, {
        conversationId: action.conversationId,
        messages: action.messages,
        ...clearedStreaming,
        error: null,
      });
    case "showPendingUser":
      return patch(state, { pending: true, error: null, messages: withMessage(state.messages, action.message) });
    case "dropMessage":
      return patch(state, { pending: false, messages: state.messages.filter((message) => message.id !== action.id) });
    case "startStreaming":
      return patch(state, {
        ...clearedStreaming,
        streamingId: action.id,
        pending: false,
        error: null,
        messages: action.user ? withMessage(state.messages, action.user) : state.messages,
      });
    case "setStreamingText":
      return state.streamingText === action.text ? state : patch(state, { streamingText: action.text });
    case "setStreamingCitations":
      return patch(state, { streamingCitations: action.citations });
    case "setStreamingTool":
      return state.streamingTool === action.tool ? state : patch(state, { streamingTool: action.tool });
    case "setStreamingStatus":
      return state.streamingStatus === action.status ? state : patch(state, { streamingStatus: action.status });
    case "setStreamingArranque":
      return sameNotice(state.streamingArranque, action.notice)
        ? state
        : patch(state, { streamingArranque: action.notice });
    case "finishStreaming":
      return patch(state, {
        messages: [...state.messages, action.message],
        ...(action.message.id === state.streamingId ? clearedStreaming : {}),
      });
    case "failStreaming": {
      const message = action.message ?? null;
      return patch(state, {
        pending: false,
        error: message ? null : action.error,
        messages: message ? [...state.messages, message] : state.messages,
        ...(!message || message.id === state.streamingId ? clearedStreaming : {}),
      });
    }
    case "devolverAoComposer":
      return patch(state, { devolvida: { texto: action.texto, anexos: action.anexos, n: action.n } });
    case "limparDevolvida":
      return state.devolvida === null ? state : patch(state, { devolvida: null });
    case "reset":
      // Every streaming field goes back to its initial value, so that no status or tool line of an old reply
      // shows over the next one.
      return patch(state, { conversationId: null, messages: [], ...clearedStreaming, pending: false, error: null });
  }
}

/** The reply being consumed, held outside the store: its text buffer and what its final message needs. */
export type ReplyState = {
  readonly id: string;
  /** Every character received so far, painted into `streamingText` once per frame. */
  readonly text: string;
  readonly ended: boolean;
  /** The message a resumption continues. */
  readonly base: Message | null;
  /** The optimistic user message the reply answers. */
  readonly userMessageId: string | null;
  /** The model named by a failed reply without a base. */
  readonly failModel: string | null;
};

/** "frame": paint at the next animation frame; "now": cancel a pending frame, the store already holds the text. */
export type Paint = "none" | "frame" | "now";

export type ReplyStep<S extends ChatStoreState> = { chat: S; reply: ReplyState; paint: Paint };

export const reconnectingStatus = "A restabelecer a ligação…";
export const interruptedText = "A ligação foi interrompida. Volta a abrir a conversa para retomar.";
export const connectionErrorText = "erro de ligação";

export function newReply(
  id: string,
  options: { base?: Message | null; userMessageId?: string | null; failModel?: string | null } = {},
): ReplyState {
  const base = options.base ?? null;
  return {
    id,
    text: base?.text ?? "",
    ended: false,
    base,
    userMessageId: options.userMessageId ?? null,
    failModel: options.failModel ?? null,
  };
}

/** Whether the store still streams this reply and the reply has not ended. */
export function isLive(chat: ChatStoreState, reply: ReplyState): boolean {
  return !reply.ended && chat.streamingId === reply.id;
}

function finalMessage(
  chat: ChatStoreState,
  reply: ReplyState,
  fields: Partial<Parameters<typeof assistantMessage>[0]>,
) {
  return assistantMessage({
    id: reply.id,
    conversationId: chat.conversationId ?? "",
    text: reply.text,
    citations: chat.streamingCitations,
    status: "complete",
    base: reply.base,
    userMessageId: reply.userMessageId,
    ...fields,
  });
}

/** Applies one stream event of `reply` to the store state and the buffer. Events of another reply change nothing. */
export function replyReducer<S extends ChatStoreState>(
  chat: S,
  reply: ReplyState,
  event: ChatEvent,
  now: number,
): ReplyStep<S> {
  const unchanged: ReplyStep<S> = { chat, reply, paint: "none" };
  if (!isLive(chat, reply)) return unchanged;
  switch (event.type) {
    case "delta": {
      if (event.text === "") return unchanged;
      let next = chatReducer(chat, { type: "setStreamingStatus", status: null });
      next = chatReducer(next, { type: "setStreamingArranque", notice: null });
      return { chat: next, reply: { ...reply, text: reply.text + event.text }, paint: "frame" };
    }
    case "status": {
      let notice: StartupNotice | null = null;
      if (event.fase === "zell_a_arrancar") {
        notice = { texto: event.text, inicio: now - Math.max(0, event.decorridoMs ?? 0) };
        if (event.alternativa) notice.alternativa = event.alternativa;
      }
      const next = chatReducer(chat, { type: "setStreamingStatus", status: event.text });
      return { chat: chatReducer(next, { type: "setStreamingArranque", notice }), reply, paint: "none" };
    }
    case "citations":
      return {
        chat: chatReducer(chat, { type: "setStreamingCitations", citations: event.citations }),
        reply,
        paint: "none",
      };
    case "tool-call":
      return {
        chat: chatReducer(chat, { type: "setStreamingTool", tool: toolLabel(event.name) }),
        reply,
        paint: "none",
      };
    case "tool-result":
      return { chat: chatReducer(chat, { type: "setStreamingTool", tool: null }), reply, paint: "none" };
    case "done": {
      const painted = chatReducer(chat, { type: "setStreamingText", text: reply.text });
      const fields: Partial<Parameters<typeof assistantMessage>[0]> = {
        status: event.reason === "stopped" ? "stopped" : "complete",
      };
      if (event.usage) fields.usage = event.usage;
      if (event.generationMs !== undefined) fields.generationMs = event.generationMs;
      if (event.model !== undefined) fields.model = event.model;
      if (event.content !== undefined) fields.content = event.content;
      const message = finalMessage(painted, reply, fields);
      return {
        chat: chatReducer(painted, { type: "finishStreaming", message }),
        reply: { ...reply, ended: true },
        paint: "now",
      };
    }
    case "error": {
      const painted = chatReducer(chat, { type: "setStreamingText", text: reply.text });
      const message = finalMessage(painted, reply, {
        status: "error",
        error: event.message,
        model: reply.base?.model ?? reply.failModel,
        ...(event.generationMs !== undefined ? { generationMs: event.generationMs } : {}),
      });
      return {
        chat: chatReducer(painted, { type: "failStreaming", error: event.message, message }),
        reply: { ...reply, ended: true },
        paint: "now",
      };
    }
  }
}

/**
 * Ends a reply whose stream broke for good: a partial message with status "error" when text had arrived, else the
 * error under the thread.
 */
export function replyFailed<S extends ChatStoreState>(chat: S, reply: ReplyState, error: string): ReplyStep<S> {
  if (!isLive(chat, reply)) return { chat, reply, paint: "none" };
  const painted = chatReducer(chat, { type: "setStreamingText", text: reply.text });
  const message =
    reply.text !== ""
      ? finalMessage(painted, reply, { status: "error", error, model: reply.base?.model ?? reply.failModel })
      : null;
  return {
    chat: chatReducer(painted, { type: "failStreaming", error, message }),
    reply: { ...reply, ended: true },
    paint: "now",
  };
}
