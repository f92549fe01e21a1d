import type { ChatEvent, WorkEvent } from "./records";
import { SseParser, type SseEvent } from "./sseParser";

/** The parsed JSON value, or `fallback` when the text is not JSON. */
export function parseJsonSafe(text: string, fallback: unknown): unknown {
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return fallback;
  }
}

/** True for an object with an integer `seq`, a text `tipo` and a text `em`. */
export function isWorkEventShape(value: unknown): value is WorkEvent {
  if (typeof value !== "object" || value === null) return false;
  const record = value as Record<string, unknown>;
  return Number.isInteger(record.seq) && typeof record.tipo === "string" && typeof record.em === "string";
}

/**
 * The longest line held while its end has not arrived, in characters: far above any reply event (a whole long answer
 * in one delta fits), and what keeps a body that never ends its line from filling the memory.
 */
export const maxEventLineLength = 8 * 1024 * 1024;

/**
 * The events of an answer's body, decoded as UTF-8 in streaming mode. A line that grows past `maxEventLineLength`
 * ends the sequence with `SseLineTooLongError`, after the events before it. However the sequence ends (the body ends, a
 * read fails, the consumer stops), the reader is cancelled, so a consumer that stops early closes the connection.
 */
export async function* readSseEvents(body: ReadableStream<Uint8Array>): AsyncGenerator<SseEvent, void, undefined> {
  const reader = body.getReader();
  const decoder = new TextDecoder("utf-8");
  const parser = new SseParser({ maxLineLength: maxEventLineLength });
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) {
        yield* parser.push(decoder.decode());
        yield* parser.end();
        return;
      }
      yield* parser.push(decoder.decode(value, { stream: true }));
    }
  } finally {
    try {
      await reader.cancel();
    } catch {
      // The stream may already have failed; nothing more to free.
    }
    try {
      reader.releaseLock();
    } catch {
      // Released already.
    }
  }
}

/** Every event's JSON value except null, false, 0 and the empty text (data that is not JSON is skipped too). */
export async function* streamChatEvents(body: ReadableStream<Uint8Array>): AsyncGenerator<ChatEvent, void, undefined> {
  for await (const event of readSseEvents(body)) {
    const value = parseJsonSafe(event.data, null);
    if (value) yield value as ChatEvent;
  }
}

/** Only the events that have the shape of a task event. */
export async function* streamWorkEvents(body: ReadableStream<Uint8Array>): AsyncGenerator<WorkEvent, void, undefined> {
  for await (const event of readSseEvents(body)) {
    const value = parseJsonSafe(event.data, null);
    if (isWorkEventShape(value)) yield value;
  }
}
