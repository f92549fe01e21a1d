import { describe, expect, it } from "vitest";
import { SseLineTooLongError, SseParser, type SseEvent, type SseParserOptions } from "./sseParser";

/** Feeds the pieces one by one and reports what each push and the final end gave. */
function run(pieces: string[], opts?: SseParserOptions): { perPush: SseEvent[][]; atEnd: SseEvent[] } {
  const parser = new SseParser(opts);
  const perPush = pieces.map((piece) => parser.push(piece));
  return { perPush, atEnd: parser.end() };
}

function all(pieces: string[], opts?: SseParserOptions): SseEvent[] {
  const { perPush, atEnd } = run(pieces, opts);
  return [...perPush.flat(), ...atEnd];
}

describe("SseParser lines and fields", () => {
  it.each<[string, string[], SseEvent[]]>([
    ["one event", ["data: a\n\n"], [{ data: "a" }]],
    ["data lines are joined with a line feed", ["data: a\ndata: b\n\n"], [{ data: "a\nb" }]],
    ["a colon followed directly by text", ["data:a\n\n"], [{ data: "a" }]],
    ["two blanks keep the second", ["data:  a\n\n"], [{ data: " a" }]],
    ["a bare data line adds an empty line", ["data\n\n"], [{ data: "" }]],
    ["an empty data value", ["data:\n\n"], [{ data: "" }]],
    ["an event line sets the type", ["event: delta\ndata: x\n\n"], [{ data: "x", event: "delta" }]],
    ["an event without data emits nothing and forgets the type", ["event: a\n\ndata: x\n\n"], [{ data: "x" }]],
    ["a comment is ignored", [": ping\ndata: x\n\n"], [{ data: "x" }]],
    ["a comment even when a field name follows the colon", [":data: no\ndata: x\n\n"], [{ data: "x" }]],
    ["retry and unknown fields are ignored", ["retry: 10\nfoo: bar\ndata: x\n\n"], [{ data: "x" }]],
    ["an empty line without data emits nothing", ["\n\n\n"], []],
    ["a lone CR ends a line", ["data: a\r\rdata: b\r\r"], [{ data: "a" }, { data: "b" }]],
    ["CRLF ends a line", ["data: a\r\n\r\n"], [{ data: "a" }]],
    ["mixed terminators", ["data: a\r\ndata: b\ndata: c\r\r\n"], [{ data: "a\nb\nc" }]],
  ])("%s", (_name, pieces, expected) => {
    expect(all(pieces)).toEqual(expected);
  });

  it("keeps the id for later events and ignores an id with NUL", () => {
    expect(all(["id: 7\nevent: a\ndata: 1\n\ndata: 2\n\nid: x\u0000y\ndata: 3\n\nid\ndata: 4\n\n"])).toEqual([
      { data: "1", event: "a", id: "7" },
      { data: "2", id: "7" },
      { data: "3", id: "7" },
      // A bare id line sets the empty id.
      { data: "4", id: "" },
    ]);
  });
});

describe("SseParser chunk boundaries", () => {
  it("holds a final CR until the next piece shows whether an LF follows", () => {
    const { perPush, atEnd } = run(["data: a\r", "\n", "\r\n"]);
    expect(perPush).toEqual([[], [], [{ data: "a" }]]);
    expect(atEnd).toEqual([]);
  });

  it("a CR followed by other text is a line end of its own", () => {
    expect(run(["data: a\r", "\rdata: b\n\n"]).perPush).toEqual([[], [{ data: "a" }, { data: "b" }]]);
  });

  it.each<[string, string[], string]>([
    ["split inside the field name", ["da", "ta: x\n\n"], "x"],
    ["split inside the value", ["data: x", "y\n", "\n"], "xy"],
    ["split between CR and LF of both lines", ["data: xy\r", "\n\r", "\n"], "xy"],
    ["one character at a time", Array.from("data: xy\r\n\r\n"), "xy"],
  ])("%s", (_name, pieces, data) => {
    expect(all(pieces)).toEqual([{ data }]);
  });
});

describe("SseParser end of stream", () => {
  it.each<[string, string[], SseEvent[]]>([
    ["an event without its closing empty line", ["data: a\n"], [{ data: "a" }]],
    ["a last line without any terminator", ["event: e\ndata: a"], [{ data: "a", event: "e" }]],
    ["a last line that ends with a lone CR", ["data: a\r"], [{ data: "a" }]],
    ["nothing left", ["data: a\n\n"], []],
  ])("delivers %s", (_name, pieces, expected) => {
    expect(run(pieces).atEnd).toEqual(expected);
  });
});

describe("SseParser per-line mode", () => {
  it("makes every data line an event and the empty line emits nothing more", () => {
    const { perPush, atEnd } = run(["data: a\ndata: b\n", "\n"], { cadaLinha: true });
    expect(perPush).toEqual([[{ data: "a" }, { data: "b" }], []]);
    expect(atEnd).toEqual([]);
  });

  it("keeps the event type for the first line only", () => {
    expect(all(["event: t\ndata: a\ndata: b\n\n"], { cadaLinha: true })).toEqual([
      { data: "a", event: "t" },
      { data: "b" },
    ]);
  });
});

describe("SseParser memory", () => {
  it("keeps only the unterminated tail of a long stream", () => {
    const parser = new SseParser();
    let count = 0;
    for (let i = 0; i < 10_000; i++) count += parser.push(`data: {"i":${i}}\n\n`).length;
    parser.push("data: par");
    expect(count).toBe(10_000);
    expect((parser as unknown as { buffer: string }).buffer).toBe("data: par");
  });
});

describe("SseParser large and split input", () => {
  it("reads one event split into one-character pieces", () => {
    const payload = JSON.stringify({ type: "delta", text: "ação 😀 ".repeat(5_000) });
    const events = all(Array.from(`event: delta\r\ndata: ${payload}\r\n\r\n`));
    expect(events).toEqual([{ data: payload, event: "delta" }]);
  });

  it("keeps 64 MiB without a line break whole and scans each piece once", () => {
    const piece = "x".repeat(64 * 1024);
    const parser = new SseParser();
    expect(parser.push("data: ")).toEqual([]);
    for (let i = 0; i < 1024; i++) expect(parser.push(piece)).toEqual([]);
    const [event] = parser.push("\n\n");
    expect(event?.data.length).toBe(64 * 1024 * 1024);
    expect(event?.data.startsWith("xxx")).toBe(true);
    expect((parser as unknown as { buffer: string }).buffer).toBe("");
  });

  // eventsource-parser names an id only on the event that set it, so the ids are left out of the comparison.
  it("gives the same events as eventsource-parser on random cuts of a mixed stream", async () => {
    const { createParser } = await import("eventsource-parser");
    let seed = 7;
    const rnd = (): number => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
    const endings = ["\n", "\r\n", "\r"];
    let stream = "";
    for (let i = 0; i < 400; i++) {
      const nl = endings[i % 3] ?? "\n";
      if (i % 7 === 0) stream += `: ping${nl}`;
      if (i % 5 === 0) stream += `id: ${String(i)}${nl}`;
      if (i % 4 === 0) stream += `event: e${String(i % 3)}${nl}`;
      stream += `data: {"i":${String(i)},"t":"a\\u00e7\u00e3o"}${nl}`;
      if (i % 6 === 0) stream += `data:second${nl}retry: 5${nl}`;
      stream += nl;
    }
    for (let round = 0; round < 20; round++) {
      const theirs: SseEvent[] = [];
      const reference = createParser({
        onEvent: (e) => {
          const event: SseEvent = { data: e.data };
          if (e.event !== undefined) event.event = e.event;
          theirs.push(event);
        },
      });
      const pieces: string[] = [];
      for (let at = 0; at < stream.length;) {
        const size = 1 + Math.floor(rnd() * 40);
        pieces.push(stream.slice(at, at + size));
        at += size;
      }
      for (const piece of pieces) reference.feed(piece);
      expect(all(pieces).map(({ data, event }) => (event === undefined ? { data } : { data, event }))).toEqual(theirs);
    }
  });
});

describe("SseParser bounded line", () => {
  const held = (parser: SseParser) => (parser as unknown as { buffer: string }).buffer;

  it("delivers a line as long as the bound, held over many pieces", () => {
    const parser = new SseParser({ maxLineLength: 16 });
    expect([...parser.push("data: 01"), ...parser.push("23456789"), ...parser.push("AB\n\n")]).toEqual([
      { data: "0123456789AB" },
    ]);
  });

  it.each<[string, string[]]>([
    ["grown piece by piece", ["data: 0123", "456789", "ABCDEF"]],
    ["left by one piece", ["data: 0123456789ABCDEF"]],
  ])("throws once the held line passes the bound (%s), and drops it", (_name, pieces) => {
    const parser = new SseParser({ maxLineLength: 16 });
    const last = pieces.pop()!;
    for (const piece of pieces) expect(parser.push(piece)).toEqual([]);
    expect(() => parser.push(last)).toThrow(SseLineTooLongError);
    expect(held(parser)).toBe("");
    // What follows is read afresh.
    expect([...parser.push("data: b\n\n"), ...parser.end()]).toEqual([{ data: "b" }]);
  });

  it.each<[string, (parser: SseParser) => unknown]>([
    ["the next piece", (parser) => parser.push("\n\n")],
    ["the end", (parser) => parser.end()],
  ])("answers the events before an over-long tail of the same piece, and throws at %s", (_name, next) => {
    const parser = new SseParser({ maxLineLength: 8 });
    expect(parser.push("data: a\n\ndata: 0123456789")).toEqual([{ data: "a" }]);
    expect(() => next(parser)).toThrow(
      "A resposta do serviço trazia uma linha demasiado longa para ser lida; a leitura parou aqui.",
    );
    expect(held(parser)).toBe("");
  });

  it("stops 64 MiB without a line break at the bound, never holding more", () => {
    const piece = "x".repeat(64 * 1024);
    const parser = new SseParser({ maxLineLength: 8 * 1024 * 1024 });
    parser.push("data: ");
    let pushed = 0;
    try {
      for (; pushed < 1024; pushed++) {
        parser.push(piece);
        expect(held(parser).length).toBeLessThanOrEqual(8 * 1024 * 1024);
      }
    } catch (error) {
      expect(error).toBeInstanceOf(SseLineTooLongError);
    }
    // "data: " and 127 pieces are within 8 MiB; the 128th passes it.
    expect(pushed).toBe(127);
    expect(held(parser)).toBe("");
  });
});
