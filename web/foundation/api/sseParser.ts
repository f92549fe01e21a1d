/** One event read from a stream. `id` is the last valid id seen on the stream; it carries over to later events. */
export type SseEvent = { data: string; event?: string; id?: string };

export type SseParserOptions = {
  /** Every `data` line becomes an event of its own (the model-turn streams). */
  cadaLinha?: boolean;
};

/**
 * Incremental reader of a text/event-stream body. Unlike the published rules, `end` delivers an event that the
 * stream left without its closing empty line.
 */
export class SseParser {
  private readonly cadaLinha: boolean;
  private buffer = "";
  private data: string[] = [];
  private event: string | undefined;
  private id: string | undefined;

  constructor(opts: SseParserOptions = {}) {
    this.cadaLinha = opts.cadaLinha ?? false;
  }

  /** Takes the next piece of decoded text; answers the events it completes. */
  push(text: string): SseEvent[] {
    this.buffer += text;
    const out: SseEvent[] = [];
    this.drain(out, false);
    return out;
  }

  /** Ends the stream; answers the events still held. */
  end(): SseEvent[] {
    const out: SseEvent[] = [];
    this.drain(out, true);
    if (this.buffer !== "") {
      const last = this.buffer;
      this.buffer = "";
      this.processLine(last, out);
    }
    this.dispatch(out);
    return out;
  }

  private drain(out: SseEvent[], atEnd: boolean): void {
    const text = this.buffer;
    let start = 0;
    // Each search result is kept until the scan passes it, so a piece without any CR is not rescanned per line.
    let cr = text.indexOf("\r");
    let lf = text.indexOf("\n");
    for (;;) {
      if (cr >= 0 && cr < start) cr = text.indexOf("\r", start);
      if (lf >= 0 && lf < start) lf = text.indexOf("\n", start);
      const at = cr < 0 ? lf : lf < 0 ? cr : Math.min(cr, lf);
      if (at < 0) break;
      const isCr = at === cr;
      // A CR at the very end may be the first half of a CRLF that the next piece completes.
      if (isCr && at === text.length - 1 && !atEnd) break;
      const line = text.slice(start, at);
      start = at + (isCr && text.charCodeAt(at + 1) === 10 ? 2 : 1);
      this.processLine(line, out);
    }
    this.buffer = start === 0 ? text : text.slice(start);
  }

  private processLine(line: string, out: SseEvent[]): void {
    if (line === "") {
      this.dispatch(out);
      return;
    }
    if (line.startsWith(":")) return;
    const colon = line.indexOf(":");
    const field = colon < 0 ? line : line.slice(0, colon);
    let value = colon < 0 ? "" : line.slice(colon + 1);
    if (value.startsWith(" ")) value = value.slice(1);
    switch (field) {
      case "data":
        this.data.push(value);
        if (this.cadaLinha) this.dispatch(out);
        break;
      case "event":
        this.event = value;
        break;
      case "id":
        if (!value.includes("\0")) this.id = value;
        break;
      default:
        break;
    }
  }

  private dispatch(out: SseEvent[]): void {
    if (this.data.length > 0) {
      const event: SseEvent = { data: this.data.join("\n") };
      if (this.event !== undefined) event.event = this.event;
      if (this.id !== undefined) event.id = this.id;
      out.push(event);
    }
    this.data = [];
    this.event = undefined;
  }
}
