export type StreamScript = {
  /** Pause before each chunk. */
  delayMs?: number;
  /** End with a read failure instead of a clean end (a broken connection). */
  failAtEnd?: boolean;
};

export type ScriptedStream = {
  stream: ReadableStream<Uint8Array>;
  /** True once the consumer cancelled the stream. */
  cancelled: () => boolean;
};

const encoder = new TextEncoder();

/** A byte stream that delivers the chunks in order, as a service answer's body would. */
export function scriptedStream(chunks: ReadonlyArray<string | Uint8Array>, script: StreamScript = {}): ScriptedStream {
  let index = 0;
  let wasCancelled = false;
  const stream = new ReadableStream<Uint8Array>({
    async pull(controller) {
      if (script.delayMs) await new Promise((resolve) => setTimeout(resolve, script.delayMs));
      if (index < chunks.length) {
        const chunk = chunks[index++]!;
        controller.enqueue(typeof chunk === "string" ? encoder.encode(chunk) : chunk);
        return;
      }
      if (script.failAtEnd) controller.error(new TypeError("network error"));
      else controller.close();
    },
    cancel() {
      wasCancelled = true;
    },
  });
  return { stream, cancelled: () => wasCancelled };
}

/** An event-stream answer made of the chunks. */
export function sseResponse(
  chunks: ReadonlyArray<string | Uint8Array>,
  init: ResponseInit & StreamScript = {},
): Response {
  const { delayMs, failAtEnd, ...responseInit } = init;
  const script: StreamScript = {};
  if (delayMs !== undefined) script.delayMs = delayMs;
  if (failAtEnd !== undefined) script.failAtEnd = failAtEnd;
  const headers = new Headers(responseInit.headers);
  if (!headers.has("content-type")) headers.set("content-type", "text/event-stream");
  return new Response(scriptedStream(chunks, script).stream, { ...responseInit, headers });
}
