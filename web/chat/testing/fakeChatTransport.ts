import type { ChatTransport, ReplyStream } from "../chatTransport";
import type { ChatRequest } from "../records";

/** A stream the test feeds by hand; it records whether the reader closed it. */
export class PushStream implements AsyncIterable<unknown> {
  closed = false;
  private queue: Array<{ value: unknown } | { end: true } | { error: unknown }> = [];
  private wake: (() => void) | null = null;

  push(...values: unknown[]): this {
    for (const value of values) this.queue.push({ value });
    this.wake?.();
    return this;
  }

  /** The body ends (without "done" unless one was pushed). */
  end(): this {
    this.queue.push({ end: true });
    this.wake?.();
    return this;
  }

  fail(error: unknown): this {
    this.queue.push({ error });
    this.wake?.();
    return this;
  }

  async *[Symbol.asyncIterator](): AsyncGenerator<unknown, void, undefined> {
    try {
      for (;;) {
        while (this.queue.length === 0) await new Promise<void>((resolve) => (this.wake = resolve));
        this.wake = null;
        const next = this.queue.shift()!;
        if ("end" in next) return;
        if ("error" in next) throw next.error;
        yield next.value;
      }
    } finally {
      this.closed = true;
    }
  }
}

export const delta = (text: string) => ({ type: "delta", text });
export const done = (fields: Record<string, unknown> = {}) => ({ type: "done", reason: "end_turn", ...fields });

type SendAnswer = { conversationId?: string; messageId?: string; stream?: PushStream };

/** An API client double: scripted answers, and a record of every call. */
export class FakeChatTransport implements ChatTransport {
  readonly sent: ChatRequest[] = [];
  readonly resumes: Array<{ messageId: string; cursor: number }> = [];
  readonly stops: string[] = [];
  readonly gets: string[] = [];
  readonly leaves: Array<{ id: string; messageId: string }> = [];
  readonly warmups: string[] = [];
  readonly disconnected: string[] = [];

  /** Answers to the next sends, in order; a function may delay or fail. */
  sendAnswers: Array<SendAnswer | (() => Promise<SendAnswer>)> = [];
  /** Streams for the next resumes, in order; an Error fails the resume request. */
  resumeAnswers: Array<PushStream | Error> = [];
  stopImpl: (messageId: string) => Promise<void> = async () => undefined;
  getImpl: (id: string) => Promise<{ messages: unknown }> = async () => ({ messages: [] });
  leafImpl: (id: string, messageId: string) => Promise<unknown> = async () => [];

  async send(request: ChatRequest): Promise<ReplyStream> {
    this.sent.push(JSON.parse(JSON.stringify(request)) as ChatRequest);
    const next = this.sendAnswers.shift();
    if (!next) throw new Error("no scripted answer");
    const answer = typeof next === "function" ? await next() : next;
    const messageId = answer.messageId ?? "r1";
    return {
      conversationId: answer.conversationId ?? "c1",
      messageId,
      events: answer.stream ?? new PushStream(),
      disconnect: () => this.disconnected.push(messageId),
    };
  }

  async *resume(messageId: string, cursor: number): AsyncGenerator<unknown, void, undefined> {
    this.resumes.push({ messageId, cursor });
    const next = this.resumeAnswers.shift();
    if (next === undefined) throw new Error("resume HTTP 404");
    if (next instanceof Error) throw next;
    yield* next;
  }

  stop(messageId: string): Promise<void> {
    this.stops.push(messageId);
    return this.stopImpl(messageId);
  }

  async warmup({ gatilho }: { gatilho: string }): Promise<void> {
    this.warmups.push(gatilho);
  }

  readonly conversations = {
    get: (id: string) => {
      this.gets.push(id);
      return this.getImpl(id);
    },
    switchBranch: (id: string, messageId: string) => {
      this.leaves.push({ id, messageId });
      return this.leafImpl(id, messageId);
    },
  };
}

/** Animation frames that run only when the test says so. */
export class FakeFrames {
  private next = 1;
  private callbacks = new Map<number, () => void>();

  request = (callback: () => void): number => {
    const handle = this.next++;
    this.callbacks.set(handle, callback);
    return handle;
  };

  cancel = (handle: number): void => {
    this.callbacks.delete(handle);
  };

  get pending(): number {
    return this.callbacks.size;
  }

  flush(): void {
    const due = [...this.callbacks.values()];
    this.callbacks.clear();
    for (const callback of due) callback();
  }
}
