import { lineTooLongText } from "./streamTexts";

/** One event read from a stream. `id` is the last valid id seen on the stream; it carries over to later events. */
export type SseEvent = { data: string; event?: string; id?: string };

export type SseParserOptions = {
  /** Every `data` line becomes an event of its own (the model-turn streams). */
  cadaLinha?: boolean;
  /** The longest line, in characters, that the reader holds while it waits for its end; unbounded when absent. */
  maxLineLength?: number;
};

/** A line grew past `maxLineLength` before it ended; the reader has dropped what it held of it. */
export class SseLineTooLongError extends Error {
  constructor(readonly limit: number) {
    super(lineTooLongText);
    this.name = "SseLineTooLongError";
  }
}

const LF = 10;
const CR = 13;
const COLON = 58;
const SPACE = 32;

/** The first CR or LF from `start`, or -1. */
function lineEnd(text: string, start: number): number {
  const cr = text.indexOf("\r", start);
  const lf = text.indexOf("\n", start);
  return cr < 0 ? lf : lf < 0 ? cr : Math.min(cr, lf);
}

/** The line at `start` is a data field with its colon. */
function isData(text: string, start: number): boolean {
  return (
    text.charCodeAt(start) === 100 &&
    text.charCodeAt(start + 1) === 97 &&
    text.charCodeAt(start + 2) === 116 &&
    text.charCodeAt(start + 3) === 97 &&
    text.charCodeAt(start + 4) === COLON
  );
}

/**
 * Incremental reader of a text/event-stream body. Unlike the published rules, `end` delivers an event that the
 * stream left without its closing empty line.
 *
 * Each piece is scanned once, by index: a line that lies inside one piece is read where it lies (only its value is
 * copied out), and only the unterminated tail is kept for the next piece.
 */
export class SseParser {
  private readonly cadaLinha: boolean;
  private readonly maxLineLength: number;
  /** The unterminated tail of the pieces so far. */
  private buffer = "";
  /** The last piece ended with a CR, so an LF at the start of the next one closes nothing. */
  private afterCr = false;
  /** The tail held is longer than `maxLineLength`; the next call throws. */
  private overLong = false;
  // One data line is kept as it is; a second one turns it into a list, joined at dispatch.
  private data: string | undefined;
  private moreData: string[] | undefined;
  private event: string | undefined;
  private id: string | undefined;

  constructor(opts: SseParserOptions = {}) {
    this.cadaLinha = opts.cadaLinha ?? false;
    this.maxLineLength = opts.maxLineLength ?? Infinity;
  }

  /**
   * Takes the next piece of decoded text; answers the events it completes. Throws `SseLineTooLongError` when the
   * unterminated line it holds grows past `maxLineLength`; the events of the pieces before are answered already.
   */
  push(text: string): SseEvent[] {
    if (this.overLong) this.checkHeld();
    const out: SseEvent[] = [];
    let start = 0;
    if (this.afterCr) {
      if (text === "") return out;
      this.afterCr = false;
      if (text.charCodeAt(0) === LF) start = 1;
    }
    if (this.buffer !== "") {
      // Only the new piece is searched for the end of the held line.
      const at = lineEnd(text, start);
      if (at < 0) {
        this.buffer += start === 0 ? text : text.slice(start);
        this.checkHeld();
        return out;
      }
      const line = this.buffer + text.slice(start, at);
      this.buffer = "";
      this.processLine(line, 0, line.length, out);
      start = this.after(text, at);
    }
    start = text.indexOf("\r", start) < 0 ? this.lfLines(text, start, out) : this.mixedLines(text, start, out);
    if (start < text.length) {
      this.buffer = start === 0 ? text : text.slice(start);
      // The events this piece completed would be lost with a throw now: they are answered, and the next call throws.
      if (out.length > 0) this.overLong = this.buffer.length > this.maxLineLength;
      else this.checkHeld();
    }
    return out;
  }

  private checkHeld(): void {
    if (this.buffer.length <= this.maxLineLength) return;
    this.overLong = false;
    this.buffer = "";
    this.afterCr = false;
    this.data = undefined;
    this.moreData = undefined;
    this.event = undefined;
    throw new SseLineTooLongError(this.maxLineLength);
  }

  /** The lines of a piece without CR; answers where the unterminated rest begins. */
  private lfLines(text: string, start: number, out: SseEvent[]): number {
    for (let lf = text.indexOf("\n", start); lf >= 0; lf = text.indexOf("\n", start)) {
      // The common frame, one data line and the empty line, becomes its event at once.
      if (this.data === undefined && isData(text, start) && text.charCodeAt(lf + 1) === LF) {
        const from = text.charCodeAt(start + 5) === SPACE ? start + 6 : start + 5;
        this.data = from >= lf ? "" : text.slice(from, lf);
        this.dispatch(out);
        start = lf + 2;
        continue;
      }
      this.processLine(text, start, lf, out);
      start = lf + 1;
    }
    return start;
  }

  /** The lines of a piece with a CR, which may end a line alone or before an LF. */
  private mixedLines(text: string, start: number, out: SseEvent[]): number {
    const end = text.length;
    // Each search result is kept until the scan passes it, so neither kind of end is searched for twice.
    let cr = text.indexOf("\r", start);
    let lf = text.indexOf("\n", start);
    while (start < end) {
      if (cr >= 0 && cr < start) cr = text.indexOf("\r", start);
      if (lf >= 0 && lf < start) lf = text.indexOf("\n", start);
      const at = cr < 0 ? lf : lf < 0 ? cr : Math.min(cr, lf);
      if (at < 0) break;
      // One data line and the empty line, both ended by CRLF, become their event at once.
      if (
        this.data === undefined &&
        at === cr &&
        text.charCodeAt(at + 1) === LF &&
        text.charCodeAt(at + 2) === CR &&
        text.charCodeAt(at + 3) === LF &&
        isData(text, start)
      ) {
        const from = text.charCodeAt(start + 5) === SPACE ? start + 6 : start + 5;
        this.data = from >= at ? "" : text.slice(from, at);
        this.dispatch(out);
        start = at + 4;
        continue;
      }
      this.processLine(text, start, at, out);
      start = this.after(text, at);
    }
    return start;
  }

  /** Where the next line begins after the line end at `at`; a CR that ends the piece waits for its LF. */
  private after(text: string, at: number): number {
    if (text.charCodeAt(at) !== CR) return at + 1;
    if (at + 1 === text.length) {
      this.afterCr = true;
      return at + 1;
    }
    return text.charCodeAt(at + 1) === LF ? at + 2 : at + 1;
  }

  /** Ends the stream; answers the events still held. Throws `SseLineTooLongError` as `push` does. */
  end(): SseEvent[] {
    if (this.overLong) this.checkHeld();
    const out: SseEvent[] = [];
    if (this.buffer !== "") {
      const last = this.buffer;
      this.buffer = "";
      this.processLine(last, 0, last.length, out);
    }
    this.afterCr = false;
    this.dispatch(out);
    return out;
  }

  /** The line `text[start, end)`. */
  private processLine(text: string, start: number, end: number, out: SseEvent[]): void {
    if (start === end) {
      this.dispatch(out);
      return;
    }
    if (text.charCodeAt(start) === COLON) return;
    // The known field names are at most five characters long, so the colon is looked for that far only.
    let colon = start;
    const limit = Math.min(end, start + 6);
    while (colon < limit && text.charCodeAt(colon) !== COLON) colon++;
    if (colon === limit && limit < end) return;
    let from = colon + 1;
    if (from < end && text.charCodeAt(from) === SPACE) from++;
    const value = from >= end ? "" : text.slice(from, end);
    switch (colon - start) {
      case 4:
        if (text.startsWith("data", start)) {
          this.addData(value);
          if (this.cadaLinha) this.dispatch(out);
        }
        break;
      case 5:
        if (text.startsWith("event", start)) this.event = value;
        break;
      case 2:
        if (text.startsWith("id", start) && !value.includes("\0")) this.id = value;
        break;
      default:
        break;
    }
  }

  private addData(value: string): void {
    if (this.data === undefined) this.data = value;
    else if (this.moreData === undefined) this.moreData = [this.data, value];
    else this.moreData.push(value);
  }

  private dispatch(out: SseEvent[]): void {
    if (this.data !== undefined) {
      const event: SseEvent = { data: this.moreData === undefined ? this.data : this.moreData.join("\n") };
      if (this.event !== undefined) event.event = this.event;
      if (this.id !== undefined) event.id = this.id;
      out.push(event);
    }
    this.data = undefined;
    this.moreData = undefined;
    this.event = undefined;
  }
}
