import { userFacingMessage } from "../foundation";
import { parseChatEvent } from "./chatEvents";
import type { ChatNotifier, ChatPlatform, ChatTransport } from "./chatTransport";
import {
  attachmentPart,
  imageModelId,
  newUserMessage,
  sendErrorText,
  type Attachment,
  type ChatRequest,
  type Message,
  type MessagePart,
} from "./records";
import {
  connectionErrorText,
  interruptedText,
  newReply,
  reconnectingStatus,
  replyFailed,
  replyReducer,
  type ReplyState,
  type ReplyStep,
} from "./store/reducer";
import { selectBusy } from "./store/selectors";
import type { ChatStore, ChatStoreApi } from "./store/useChatStore";

export type SendOptions = {
  attachments?: Attachment[];
  model?: string;
  profile?: string;
  reasoning?: string;
  temporary?: boolean;
  webSearch?: boolean;
  imageGeneration?: boolean;
};

export type FrameScheduler = {
  request: (callback: () => void) => number;
  cancel: (handle: number) => void;
};

export type ChatStreamDeps = {
  store: ChatStoreApi;
  transport: ChatTransport;
  platform: Pick<ChatPlatform, "replaceUrl">;
  notify: ChatNotifier;
  onConversationCreated?: ((conversationId: string) => void) | undefined;
  sleep?: (ms: number) => Promise<void>;
  frames?: FrameScheduler;
  now?: () => number;
};

export const stopFailedText = "Não foi possível parar.";
export const stillFinishingText = "A resposta anterior ainda está a terminar. Tenta novamente dentro de instantes.";
const invalidAnswerText = "O servidor não respondeu. Tenta de novo.";

/** Resumptions of a broken stream, and the wait before each. */
export const resumeDelaysMs = [250, 500, 1000] as const;
const busyLooks = 40;
const busyLookMs = 100;

const defaultSleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));
const defaultFrames: FrameScheduler = {
  request: (callback) => requestAnimationFrame(() => callback()),
  cancel: (handle) => cancelAnimationFrame(handle),
};

type PostOptions = {
  /** Built just before it is shown, so that its parent is the thread's last message after any wait. */
  optimistic?: () => Message;
  handBack?: { texto: string; anexos: Attachment[] };
  reloadAfter?: boolean;
};

function withOptions(request: ChatRequest, options: SendOptions): ChatRequest {
  if (options.model) request.model = options.model;
  if (options.profile) request.profile = options.profile;
  if (options.reasoning) request.reasoning = options.reasoning;
  if (options.temporary) request.temporary = true;
  if (options.webSearch) request.webSearch = true;
  if (options.imageGeneration) request.imageGeneration = true;
  return request;
}

/**
 * Sends messages and follows their replies for one chat screen: one reply is consumed at a time, and every
 * asynchronous answer is checked against the store before it changes anything.
 */
export class ChatStreamController {
  private deps: ChatStreamDeps;
  /** The reply being consumed. */
  private consuming: { id: string } | null = null;

  constructor(deps: ChatStreamDeps) {
    this.deps = deps;
  }

  update(deps: ChatStreamDeps): void {
    this.deps = deps;
  }

  private get store(): ChatStoreApi {
    return this.deps.store;
  }

  private state(): ChatStore {
    return this.deps.store.getState();
  }

  private sleep(ms: number): Promise<void> {
    return (this.deps.sleep ?? defaultSleep)(ms);
  }

  send = async (text: string, options: SendOptions = {}): Promise<void> => {
    const attachments = options.attachments ?? [];
    const parts: MessagePart[] = [
      ...(text !== "" ? [{ type: "text" as const, text }] : []),
      ...attachments.map(attachmentPart),
    ];
    if (parts.length === 0) return;
    const request = withOptions({ content: parts }, options);
    if (attachments.length > 0) request.attachmentIds = attachments.map((attachment) => attachment.id);
    await this.postChat(request, {
      optimistic: () => {
        const state = this.state();
        return newUserMessage(parts, state.conversationId ?? "", state.messages.at(-1)?.id ?? null);
      },
      handBack: { texto: text, anexos: attachments },
    });
  };

  edit = async (message: Message, text: string, options: SendOptions = {}): Promise<void> => {
    const imageReply = this.state().messages.some(
      (other) => other.parentId === message.id && other.model === imageModelId,
    );
    // parentId goes out even when null: a null parent edits the conversation's first message.
    const request = withOptions(
      { content: [{ type: "text", text }], parentId: message.parentId },
      { ...options, imageGeneration: Boolean(options.imageGeneration) || imageReply },
    );
    await this.postChat(request, { reloadAfter: true });
  };

  regenerate = async (messageId: string, options: SendOptions = {}): Promise<void> => {
    const imageReply = this.state().messages.find((message) => message.id === messageId)?.model === imageModelId;
    const request = withOptions(
      { content: [{ type: "text", text: "" }], regenerateOf: messageId },
      { ...options, imageGeneration: Boolean(options.imageGeneration) || imageReply },
    );
    await this.postChat(request, { reloadAfter: true });
  };

  switchBranch = async (messageId: string): Promise<void> => {
    const conversationId = this.state().conversationId;
    if (conversationId === null) return;
    const messages = await this.deps.transport.conversations.switchBranch(conversationId, messageId);
    if (!Array.isArray(messages)) throw new Error(invalidAnswerText);
    if (this.state().conversationId === conversationId) this.state().setThread(conversationId, messages as Message[]);
  };

  stop = async (): Promise<void> => {
    const running = this.consuming;
    if (!running) return;
    try {
      await this.deps.transport.stop(running.id);
    } catch (error) {
      this.deps.notify.error(userFacingMessage(error, stopFailedText));
    }
  };

  resumeIfStreaming = async (messages: readonly Message[]): Promise<void> => {
    const last = messages.at(-1);
    if (!last || last.role !== "assistant" || last.status !== "streaming" || last.id === this.state().streamingId)
      return;
    this.store.setState({ messages: this.state().messages.filter((message) => message.id !== last.id) });
    this.state().startStreaming(last.id);
    this.state().setStreamingText(last.text);
    await this.consume(() => this.deps.transport.resume(last.id, last.text.length), newReply(last.id, { base: last }));
  };

  private async postChat(request: ChatRequest, options: PostOptions): Promise<void> {
    const { transport, notify } = this.deps;
    const start = this.state().conversationId;
    const handBack = () => {
      if (options.handBack) this.state().devolverAoComposer(options.handBack.texto, options.handBack.anexos);
    };

    if (selectBusy(this.state())) {
      const running = this.consuming;
      if (running) {
        try {
          await transport.stop(running.id);
        } catch (error) {
          notify.error(userFacingMessage(error, stopFailedText));
          handBack();
          return;
        }
      }
      for (let look = 0; look < busyLooks && selectBusy(this.state()); look++) await this.sleep(busyLookMs);
      if (selectBusy(this.state())) {
        notify.error(stillFinishingText);
        handBack();
        return;
      }
    }
    if (this.state().conversationId !== start) return;

    const optimistic = options.optimistic?.() ?? null;
    let conversationId = start;
    let replyId: string | null = null;
    const stillWanted = () =>
      this.state().conversationId === conversationId &&
      (optimistic === null || this.state().messages.some((message) => message.id === optimistic.id));
    // A send dropped after a switch of conversation must not leave the other thread waiting for a reply.
    const abandon = () => {
      const state = this.state();
      if (state.streamingId === null && state.pending) this.store.setState({ pending: false });
    };

    try {
      if (optimistic) this.state().showPendingUser(optimistic);
      const reply = await transport.send(start !== null ? { ...request, conversationId: start } : request);
      if (!stillWanted()) {
        reply.disconnect();
        abandon();
        return;
      }
      conversationId = reply.conversationId !== "" ? reply.conversationId : start;
      replyId = reply.messageId;
      this.store.setState({ conversationId });
      this.state().startStreaming(reply.messageId, optimistic);
      const failModel = request.imageGeneration ? imageModelId : (request.model ?? null);
      await this.consume(
        () => reply.events,
        newReply(reply.messageId, { userMessageId: optimistic?.id ?? null, failModel }),
      );

      if (conversationId === null || this.state().conversationId !== conversationId) return;
      if (options.reloadAfter) {
        const answer = await transport.conversations.get(conversationId);
        const state = this.state();
        // A reply started since then owns the thread now; this reload is stale.
        if (state.conversationId === conversationId && !selectBusy(state) && Array.isArray(answer.messages)) {
          state.setThread(conversationId, answer.messages as Message[]);
        }
      }
      if (start === null) {
        this.deps.platform.replaceUrl(`/chat/${conversationId}`);
        this.deps.onConversationCreated?.(conversationId);
      }
    } catch (error) {
      if (!stillWanted()) {
        abandon();
        return;
      }
      const state = this.state();
      if (replyId !== null && state.streamingId !== null && state.streamingId !== replyId) return;
      if (optimistic) state.dropMessage(optimistic.id);
      handBack();
      this.state().failStreaming(sendErrorText(error));
    }
  }

  /** Reads a reply's events, resuming a broken stream from the characters received, and paints once per frame. */
  private async consume(first: () => AsyncIterable<unknown>, start: ReplyState): Promise<void> {
    const frames = this.deps.frames ?? defaultFrames;
    const now = this.deps.now ?? Date.now;
    const token = { id: start.id };
    let reply = start;
    let frame: number | null = null;
    this.consuming = token;

    const cancelFrame = () => {
      if (frame !== null) frames.cancel(frame);
      frame = null;
    };
    const apply = (step: ReplyStep<ChatStore>) => {
      reply = step.reply;
      if (step.chat !== this.state()) this.store.setState(step.chat);
      if (step.paint === "now") cancelFrame();
      if (step.paint === "frame" && frame === null) {
        frame = frames.request(() => {
          frame = null;
          if (this.state().streamingId === token.id) this.state().setStreamingText(reply.text);
        });
      }
    };

    try {
      let sequence = first;
      let failure: unknown = null;
      for (let attempt = 0; ; attempt++) {
        let finished = false;
        try {
          for await (const value of sequence()) {
            const chat = this.state();
            if (chat.streamingId !== token.id) return;
            const event = parseChatEvent(value);
            if (!event) continue;
            apply(replyReducer(chat, reply, event, now()));
            if (event.type === "done" || event.type === "error") {
              finished = true;
              break;
            }
          }
          if (!finished) failure = new Error(interruptedText);
        } catch (error) {
          failure = error;
        }
        if (finished || reply.ended || this.state().streamingId !== token.id) return;
        const delay = resumeDelaysMs[attempt];
        if (delay === undefined) break;
        this.state().setStreamingStatus(reconnectingStatus);
        await this.sleep(delay);
        if (this.state().streamingId !== token.id) return;
        const cursor = reply.text.length;
        sequence = () => this.deps.transport.resume(token.id, cursor);
      }
      // A lost connection carries only the engine's own words; the reply then says ours.
      apply(replyFailed(this.state(), reply, userFacingMessage(failure, connectionErrorText)));
    } finally {
      cancelFrame();
      if (this.consuming === token) this.consuming = null;
    }
  }
}
