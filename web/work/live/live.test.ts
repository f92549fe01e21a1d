import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { LiveInput } from "../records";
import { InputQueue } from "./InputQueue";
import { controlCountdown, controlSecondsLeft, liveRetryDelay } from "./liveCadence";
import { arrivesAsText, drawnRect, framePoint, keyCommand, textInputs, touchScroll, type KeyLike } from "./liveInput";
import { readLiveMessage } from "./readLiveMessage";
import { runLiveConnection } from "./runLiveConnection";
import type { LiveConnection } from "./liveTexts";

class StatusError extends Error {
  constructor(
    message: string,
    readonly status: number,
  ) {
    super(message);
  }
}

const rect = { left: 100, top: 50, width: 200, height: 100 };

describe("framePoint", () => {
  it.each<[number, number, typeof rect, { x: number; y: number } | null]>([
    [200, 100, rect, { x: 0.5, y: 0.5 }],
    [100, 50, rect, { x: 0, y: 0 }],
    [300, 150, rect, { x: 1, y: 1 }],
    [133.33333, 50, rect, { x: 0.1667, y: 0 }],
    [99, 100, rect, null],
    [200, 151, rect, null],
    [200, 100, { left: 0, top: 0, width: 0, height: 0 }, null],
  ])("(%s, %s)", (x, y, r, expected) => {
    expect(framePoint(x, y, r)).toEqual(expected);
  });

  it("leaves the letterbox of a fitted image off the frame", () => {
    // A 1280x800 image fitted in a 400x400 box: drawn 400x250, 75 px bands above and below.
    const drawn = drawnRect({ left: 0, top: 0, width: 400, height: 400 }, 1280, 800);
    expect(drawn).toEqual({ left: 0, top: 75, width: 400, height: 250 });
    expect(framePoint(200, 200, drawn)).toEqual({ x: 0.5, y: 0.5 });
    expect(framePoint(200, 30, drawn)).toBeNull();
    expect(drawnRect(rect, 0, 0)).toBe(rect);
  });
});

describe("keyCommand", () => {
  const key = (k: string, mods: Partial<KeyLike> = {}): KeyLike => ({
    key: k,
    ctrlKey: false,
    metaKey: false,
    shiftKey: false,
    altKey: false,
    ...mods,
  });

  it.each<[string, KeyLike, LiveInput | null]>([
    ["Ctrl+C", key("c", { ctrlKey: true }), null],
    [
      "Ctrl+A",
      key("a", { ctrlKey: true }),
      { t: "tecla", tecla: "a", mods: { ctrl: true, meta: false, shift: false } },
    ],
    [
      "Meta+Shift+Z",
      key("Z", { metaKey: true, shiftKey: true }),
      {
        t: "tecla",
        tecla: "z",
        mods: { ctrl: false, meta: true, shift: true },
      },
    ],
    ["Enter", key("Enter"), { t: "tecla", tecla: "Enter" }],
    ["Shift+Tab", key("Tab", { shiftKey: true }), { t: "tecla", tecla: "Tab", mods: { shift: true, alt: false } }],
    ["e", key("e"), { t: "tecla", tecla: "e" }],
    ["é", key("é"), { t: "tecla", tecla: "é" }],
    ["an emoji", key("😀"), { t: "tecla", tecla: "😀" }],
    ["F5", key("F5"), null],
    ["Shift", key("Shift"), null],
  ])("%s", (_name, event, expected) => {
    expect(keyCommand(event)).toEqual(expected);
  });

  it.each<[string, boolean]>([
    ["e", false],
    [" ", false],
    ["~", false],
    ["é", true],
    ["😀", true],
    ["Enter", false],
  ])("%j arrives as text: %s", (tecla, expected) => {
    expect(arrivesAsText({ t: "tecla", tecla })).toBe(expected);
  });
});

describe("textInputs and touchScroll", () => {
  it("keeps the first 4,000 characters in pieces of 1,000, emoji whole", () => {
    const pieces = textInputs("a".repeat(9000));
    expect(pieces.map((piece) => piece.texto.length)).toEqual([1000, 1000, 1000, 1000]);
    const emoji = textInputs("😀".repeat(1001));
    expect(emoji.map((piece) => Array.from(piece.texto).length)).toEqual([1000, 1]);
    expect(textInputs("x\uD800y")[0]?.texto).toBe("x\uFFFDy");
    expect(textInputs("")).toEqual([]);
  });

  it.each<[number, number, number, number]>([
    [-10, 640, 1280, 20],
    [10, 640, 1280, -20],
    [0, 640, 1280, 0],
    [5, 0, 1280, 0],
  ])("a move of %s on %s shown px scrolls %s", (move, shown, viewport, expected) => {
    expect(Object.is(touchScroll(move, shown, viewport), expected)).toBe(true);
  });
});

describe("readLiveMessage", () => {
  it.each<[string, unknown, unknown]>([
    [
      "a frame",
      { t: "frame", jpeg: "AA", w: 640, h: 400, vw: 1280, vh: 800, tapado: true },
      {
        t: "frame",
        frame: { jpeg: "AA", w: 640, h: 400, vw: 1280, vh: 800, tapado: true },
      },
    ],
    [
      "a 0x0 frame",
      { t: "frame", jpeg: "AA", w: 0, h: 0 },
      {
        t: "frame",
        frame: { jpeg: "AA", w: null, h: null, vw: 1280, vh: 800, tapado: false },
      },
    ],
    [
      "a 50,000 px frame",
      { t: "frame", jpeg: "AA", w: 50000, h: 50000, vw: 50000, vh: -1 },
      {
        t: "frame",
        frame: { jpeg: "AA", w: null, h: null, vw: 1280, vh: 800, tapado: false },
      },
    ],
    ["a frame without image", { t: "frame", w: 10, h: 10 }, null],
    [
      "a state",
      { t: "estado", estado: { controlador: "utilizador", ate: 5, pedido: { motivo: 3 }, sessaoOferecida: ["a", 1] } },
      {
        t: "estado",
        estado: { controlador: "utilizador", ate: 5, pedido: {}, sessaoOferecida: ["a"] },
      },
    ],
    ["a state of another shape", { t: "estado", estado: "x" }, { t: "estado", estado: {} }],
    ["a notice", { t: "aviso", mensagem: "olá" }, { t: "aviso", mensagem: "olá" }],
    ["an unknown kind", { t: "script", code: "alert(1)" }, null],
    ["no object", "fim", null],
  ])("%s", (_name, raw, expected) => {
    expect(readLiveMessage(raw)).toEqual(expected);
  });
});

describe("live cadence", () => {
  it.each<[number, number]>([
    [1, 2000],
    [2, 4000],
    [3, 8000],
    [4, 10000],
    [9, 10000],
  ])("attempt %s waits %s ms", (attempt, ms) => {
    expect(liveRetryDelay(attempt)).toBe(ms);
  });

  it.each<[number | undefined, string]>([
    [700_000, ""],
    [75_000, "1:15"],
    [600_000, "10:00"],
    [-5000, "0:00"],
    [undefined, ""],
  ])("control ending in %s ms shows %j", (inMs, text) => {
    const now = 1_000_000;
    expect(controlCountdown(controlSecondsLeft(inMs === undefined ? undefined : now + inMs, now))).toBe(text);
  });
});

describe("InputQueue", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const move = (x: number): LiveInput => ({ t: "rato", acao: "mover", x, y: 0 });
  const click: LiveInput = { t: "rato", acao: "clique", x: 0.5, y: 0.5, botao: "esquerdo", cliques: 1 };

  function gated() {
    const sent: LiveInput[][] = [];
    const gates: { resolve: () => void; reject: (error: unknown) => void }[] = [];
    const send = vi.fn(
      (batch: LiveInput[]) =>
        new Promise<void>((resolve, reject) => {
          sent.push(batch);
          gates.push({ resolve, reject });
        }),
    );
    return { sent, gates, send };
  }

  it("coalesces 250 quick moves queued during a batch into one", async () => {
    const { sent, gates, send } = gated();
    const queue = new InputQueue(send, vi.fn());
    queue.add(click);
    for (let i = 0; i < 250; i++) queue.add(move(i / 1000));
    expect(queue.pending()).toEqual([move(0.249)]);
    gates[0]?.resolve();
    await vi.advanceTimersByTimeAsync(0);
    expect(sent).toEqual([[click], [move(0.249)]]);
  });

  it("sums wheel deltas queued back to back, at the newest position", async () => {
    const { sent, gates, send } = gated();
    const queue = new InputQueue(send, vi.fn());
    queue.add(click);
    queue.add({ t: "roda", x: 0.1, y: 0.1, dx: 0, dy: 30 });
    queue.add({ t: "roda", x: 0.2, y: 0.3, dx: 2, dy: 50 });
    gates[0]?.resolve();
    await vi.advanceTimersByTimeAsync(0);
    expect(sent[1]).toEqual([{ t: "roda", x: 0.2, y: 0.3, dx: 2, dy: 80 }]);
  });

  it("keeps the newest 200 and sends them in batches of 40, one flush at a time", async () => {
    const { sent, gates, send } = gated();
    const queue = new InputQueue(send, vi.fn());
    queue.add(click);
    for (let i = 0; i < 300; i++) queue.add({ t: "tecla", tecla: String(i % 10) });
    expect(queue.length).toBe(200);
    for (let round = 0; round < 6; round++) {
      gates[round]?.resolve();
      await vi.advanceTimersByTimeAsync(0);
    }
    expect(sent.map((batch) => batch.length)).toEqual([1, 40, 40, 40, 40, 40]);
    expect(send).toHaveBeenCalledTimes(6);
  });

  it("gives up a throttled batch, waits 300 ms and goes on with the rest", async () => {
    const { sent, gates, send } = gated();
    const queue = new InputQueue(send, vi.fn());
    queue.add(click);
    queue.add({ t: "tecla", tecla: "x" });
    gates[0]?.reject(new StatusError("Demasiados pedidos.", 429));
    await vi.advanceTimersByTimeAsync(299);
    expect(sent).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(sent[1]).toEqual([{ t: "tecla", tecla: "x" }]);
  });

  it("empties the queue on another failure and says so", async () => {
    const { gates, send } = gated();
    const onError = vi.fn();
    const queue = new InputQueue(send, onError);
    queue.add(click);
    queue.add({ t: "tecla", tecla: "x" });
    gates[0]?.reject(new Error(""));
    await vi.advanceTimersByTimeAsync(0);
    expect(queue.length).toBe(0);
    expect(onError).toHaveBeenCalledWith("O browser não recebeu o último gesto.");
    expect(send).toHaveBeenCalledTimes(1);
  });
});

describe("runLiveConnection", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function script(rounds: (() => AsyncIterable<unknown>)[]) {
    let call = 0;
    const calls: number[] = [];
    const connect = vi.fn(() => {
      calls.push(Date.now());
      const round = rounds[Math.min(call++, rounds.length - 1)];
      if (!round) throw new Error("no round");
      return round();
    });
    return { connect, calls };
  }

  function failing(error: Error) {
    return () => ({
      [Symbol.asyncIterator]: () => ({ next: () => Promise.reject(error) }),
    });
  }

  function messages(...items: unknown[]) {
    return async function* () {
      for (const item of items) yield item;
    };
  }

  function recorder() {
    const states: LiveConnection[] = [];
    const errors: string[] = [];
    const received: unknown[] = [];
    return {
      states,
      errors,
      received,
      events: {
        onConnection: (state: LiveConnection) => states.push(state),
        onError: (text: string) => errors.push(text),
        onMessage: (message: unknown) => received.push(message),
      },
    };
  }

  it("waits 2, 4, 8 and then 10 s after failures in a row", async () => {
    const { connect, calls } = script([failing(new Error("rede"))]);
    const rec = recorder();
    const abort = new AbortController();
    const run = runLiveConnection(connect, abort.signal, rec.events);
    await vi.advanceTimersByTimeAsync(2000 + 4000 + 8000 + 10000 + 10000);
    abort.abort();
    await run;
    const start = calls[0] ?? 0;
    expect(calls.map((at) => at - start)).toEqual([0, 2000, 6000, 14000, 24000, 34000]);
    expect(rec.states.slice(0, 3)).toEqual(["a-ligar", "a-religar", "a-religar"]);
  });

  it.each<[number, string, string[]]>([
    [404, "", ["Sem acesso a este browser."]],
    [403, "Proibido.", ["Proibido."]],
    [409, "Conflito.", []],
  ])("ends for good on %s", async (status, message, errors) => {
    const { connect } = script([failing(new StatusError(message, status))]);
    const rec = recorder();
    await runLiveConnection(connect, new AbortController().signal, rec.events);
    expect(rec.states).toEqual(["a-ligar", "terminado"]);
    expect(rec.errors).toEqual(errors);
    expect(connect).toHaveBeenCalledTimes(1);
  });

  it("keeps retrying while unavailable or throttled", async () => {
    const { connect } = script([
      failing(new StatusError("", 503)),
      failing(new StatusError("", 429)),
      messages({ t: "estado", estado: {} }, { t: "fim" }),
    ]);
    const rec = recorder();
    const run = runLiveConnection(connect, new AbortController().signal, rec.events);
    await vi.advanceTimersByTimeAsync(2000 + 4000);
    await run;
    expect(rec.states).toEqual([
      "a-ligar",
      "indisponivel",
      "a-religar",
      "a-religar",
      "a-religar",
      "ligado",
      "ligado",
      "terminado",
    ]);
    expect(rec.errors).toContain("Demasiadas janelas abertas.");
  });

  it("reconnects after a stream that ends without its end message, the attempts reset by a message", async () => {
    const { connect, calls } = script([messages({ t: "frame", jpeg: "AA" }), messages({ t: "fim" })]);
    const rec = recorder();
    const run = runLiveConnection(connect, new AbortController().signal, rec.events);
    await vi.advanceTimersByTimeAsync(2000);
    await run;
    expect(calls).toHaveLength(2);
    expect(rec.received.map((m) => (m as { t: string }).t)).toEqual(["frame", "fim"]);
  });

  it("stops waiting at once when aborted", async () => {
    const { connect } = script([failing(new Error("rede"))]);
    const abort = new AbortController();
    const run = runLiveConnection(connect, abort.signal, recorder().events);
    await vi.advanceTimersByTimeAsync(10);
    abort.abort();
    await run;
    expect(connect).toHaveBeenCalledTimes(1);
  });
});
