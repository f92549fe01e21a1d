import { describe, expect, it } from "vitest";
import { scriptedStream } from "../testing/sseResponse";
import {
  isWorkEventShape,
  maxEventLineLength,
  parseJsonSafe,
  readSseEvents,
  streamChatEvents,
  streamWorkEvents,
} from "./eventStreams";
import { SseLineTooLongError } from "./sseParser";

async function collect<T>(iterable: AsyncIterable<T>): Promise<T[]> {
  const out: T[] = [];
  for await (const value of iterable) out.push(value);
  return out;
}

describe("parseJsonSafe", () => {
  it.each<[string, unknown]>([
    ['{"a":1}', { a: 1 }],
    ["[DONE]", "fallback"],
    ["", "fallback"],
    ["null", null],
  ])("%j", (text, expected) => {
    expect(parseJsonSafe(text, "fallback")).toEqual(expected);
  });
});

describe("isWorkEventShape", () => {
  it.each<[string, unknown, boolean]>([
    ["a task event", { seq: 3, tipo: "passo", em: "2025-01-01T00:00:00Z", extra: 1 }, true],
    ["seq 1.5", { seq: 1.5, tipo: "passo", em: "x" }, false],
    ["seq as a numeral text", { seq: "3", tipo: "passo", em: "x" }, false],
    ["missing em", { seq: 3, tipo: "passo" }, false],
    ["tipo not a text", { seq: 3, tipo: 1, em: "x" }, false],
    ["null", null, false],
    ["an array", [3, "passo", "x"], false],
  ])("%s", (_name, value, expected) => {
    expect(isWorkEventShape(value)).toBe(expected);
  });
});

describe("streamChatEvents", () => {
  it("yields JSON values but skips non-JSON data, null, 0, false and the empty text", async () => {
    const { stream } = scriptedStream([
      'data: {"type":"delta","text":"Ol"}\n\n',
      "data: [DONE]\n\ndata: null\n\ndata: 0\n\ndata: false\n\n",
      'data: ""\n\ndata: 1\n\ndata: "x"\n\n',
      'data: {"type":"done"}',
    ]);
    expect(await collect(streamChatEvents(stream))).toEqual([{ type: "delta", text: "Ol" }, 1, "x", { type: "done" }]);
  });

  it("joins a UTF-8 sequence split across two chunks", async () => {
    const bytes = new TextEncoder().encode('data: {"text":"olá 🙂"}\n\n');
    const cut = bytes.indexOf(0xc3) + 1;
    const emoji = bytes.indexOf(0xf0) + 2;
    const { stream } = scriptedStream([bytes.slice(0, cut), bytes.slice(cut, emoji), bytes.slice(emoji)]);
    expect(await collect(streamChatEvents(stream))).toEqual([{ text: "olá 🙂" }]);
  });

  it("cancels the reader when the consumer stops early", async () => {
    const scripted = scriptedStream(['data: {"n":1}\n\n', 'data: {"n":2}\n\n', 'data: {"n":3}\n\n']);
    const seen: unknown[] = [];
    for await (const event of streamChatEvents(scripted.stream)) {
      seen.push(event);
      break;
    }
    expect(seen).toEqual([{ n: 1 }]);
    expect(scripted.cancelled()).toBe(true);
    expect(scripted.stream.locked).toBe(false);
  });

  it("ends with the read failure after the events before it, and frees the stream", async () => {
    const scripted = scriptedStream(['data: {"n":1}\n\ndata: {"n"'], { failAtEnd: true });
    const seen: unknown[] = [];
    await expect(
      (async () => {
        for await (const event of streamChatEvents(scripted.stream)) seen.push(event);
      })(),
    ).rejects.toThrow(TypeError);
    expect(seen).toEqual([{ n: 1 }]);
    expect(scripted.stream.locked).toBe(false);
  });
});

describe("readSseEvents", () => {
  it("reads one event whose bytes come one at a time", async () => {
    const data = JSON.stringify({ type: "delta", text: "ação 😀 ".repeat(2_000) });
    const bytes = new TextEncoder().encode(`data: ${data}\r\n\r\n`);
    const { stream } = scriptedStream(Array.from(bytes, (_, at) => bytes.subarray(at, at + 1)));
    expect(await collect(readSseEvents(stream))).toEqual([{ data }]);
  });

  it("ends a body that never ends its line with the reader's error, after the events before it, and closes it", async () => {
    const read = "x".repeat(1024 * 1024);
    const scripted = scriptedStream([
      'data: {"n":1}\n\ndata: ',
      ...Array.from({ length: maxEventLineLength / read.length + 2 }, () => read),
    ]);
    const seen: unknown[] = [];
    await expect(
      (async () => {
        for await (const event of readSseEvents(scripted.stream)) seen.push(event);
      })(),
    ).rejects.toThrow(SseLineTooLongError);
    expect(seen).toEqual([{ data: '{"n":1}' }]);
    expect(scripted.cancelled()).toBe(true);
    expect(scripted.stream.locked).toBe(false);
  });
});

describe("streamWorkEvents", () => {
  it("yields only task events, the last one unfinished at the end", async () => {
    const { stream } = scriptedStream([
      'data: {"seq":1,"tipo":"passo","em":"t1"}\n\n',
      'data: {"seq":1.5,"tipo":"passo","em":"t"}\n\ndata: {"seq":"2","tipo":"passo","em":"t"}\n\n',
      'data: {"seq":2,"tipo":"fim","em":"t2"}\n',
    ]);
    expect(await collect(streamWorkEvents(stream))).toEqual([
      { seq: 1, tipo: "passo", em: "t1" },
      { seq: 2, tipo: "fim", em: "t2" },
    ]);
  });
});
