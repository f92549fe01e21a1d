import { fireEvent, render, screen } from "@testing-library/react";
import { useRef } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { LiveInput } from "../records";
import { LiveTypeForm } from "./LiveTypeForm";
import { originHost } from "./originHost";
import type { LiveFrame } from "./readLiveMessage";
import { useFrameInput } from "./useFrameInput";

describe("originHost", () => {
  it.each([
    ["https://banco.pt:8443", "banco.pt:8443"],
    ["https://loja.pt/conta?x=1", "loja.pt"],
    ["loja pt", "loja pt"],
    ["file:///tmp/a", "file:///tmp/a"],
    ["", ""],
  ])("%j shows as %j", (origin, host) => {
    expect(originHost(origin)).toBe(host);
  });
});

const frame: LiveFrame = { jpeg: "AAAA", w: 1280, h: 800, vw: 1280, vh: 800, tapado: false };

/** The frame shown at half size in a 640 × 400 box: its centre is at (320, 200). */
function Screen({ userControls, queue }: { userControls: boolean; queue: (input: LiveInput) => void }) {
  const keyboard = useRef<HTMLTextAreaElement>(null);
  const { image, screenArea, imageHandlers } = useFrameInput(frame, userControls, queue, keyboard);
  return (
    <div ref={screenArea} data-testid="screen">
      <textarea ref={keyboard} aria-label="teclado" />
      <img ref={image} alt="frame" {...imageHandlers} />
    </div>
  );
}

function showScreen(userControls = true) {
  const queue = vi.fn<(input: LiveInput) => void>();
  render(<Screen userControls={userControls} queue={queue} />);
  const img = screen.getByRole("img");
  img.getBoundingClientRect = () => DOMRect.fromRect({ x: 0, y: 0, width: 640, height: 400 });
  Object.defineProperty(img, "naturalWidth", { value: 1280 });
  Object.defineProperty(img, "naturalHeight", { value: 800 });
  return { queue, img };
}

type Step = ["down" | "move" | "up", number, number];

afterEach(() => vi.restoreAllMocks());

describe("touch on the live frame", () => {
  it.each<[string, string, Step[], LiveInput[]]>([
    [
      "a tap is a click at its start",
      "touch",
      [
        ["down", 320, 200],
        ["up", 320, 200],
      ],
      [{ t: "rato", acao: "clique", x: 0.5, y: 0.5, botao: "esquerdo", cliques: 1 }],
    ],
    [
      "a wobble under 8 px is still a tap",
      "pen",
      [
        ["down", 320, 200],
        ["move", 325, 204],
        ["up", 325, 204],
      ],
      [{ t: "rato", acao: "clique", x: 0.5, y: 0.5, botao: "esquerdo", cliques: 1 }],
    ],
    [
      "a drag scrolls against the finger, in page pixels, from where it started, and is no click",
      "touch",
      [
        ["down", 320, 200],
        ["move", 320, 190],
        ["move", 300, 190],
        ["up", 300, 190],
      ],
      [
        { t: "roda", x: 0.5, y: 0.5, dx: 0, dy: 20 },
        { t: "roda", x: 0.5, y: 0.5, dx: 40, dy: 0 },
      ],
    ],
    [
      "a mouse's pointer events are left to the mouse handlers",
      "mouse",
      [
        ["down", 320, 200],
        ["up", 320, 200],
      ],
      [],
    ],
    [
      "a touch on the letterbox starts nothing",
      "touch",
      [
        ["down", 320, 420],
        ["up", 320, 420],
      ],
      [],
    ],
  ])("%s", (_name, pointerType, steps, expected) => {
    const { queue, img } = showScreen();
    for (const [kind, clientX, clientY] of steps) {
      const init = { pointerType, clientX, clientY };
      if (kind === "down") fireEvent.pointerDown(img, init);
      else if (kind === "move") fireEvent.pointerMove(img, init);
      else fireEvent.pointerUp(img, init);
    }
    expect(queue.mock.calls.map(([input]) => input)).toEqual(expected);
  });

  it("sends nothing while the agent controls", () => {
    const { queue, img } = showScreen(false);
    fireEvent.pointerDown(img, { pointerType: "touch", clientX: 320, clientY: 200 });
    fireEvent.pointerUp(img, { pointerType: "touch", clientX: 320, clientY: 200 });
    fireEvent.mouseDown(img, { clientX: 320, clientY: 200 });
    fireEvent.wheel(screen.getByTestId("screen"), { clientX: 320, clientY: 200, deltaY: 30 });
    expect(queue).not.toHaveBeenCalled();
  });
});

describe("mouse and wheel on the live frame", () => {
  it("sends one move per 50 ms", () => {
    const { queue, img } = showScreen();
    const clock = vi.spyOn(Date, "now");
    for (const [at, x] of [
      [1000, 64],
      [1049, 128],
      [1050, 192],
    ] as const) {
      clock.mockReturnValue(at);
      fireEvent.mouseMove(img, { clientX: x, clientY: 200 });
    }
    expect(queue.mock.calls.map(([input]) => input)).toEqual([
      { t: "rato", acao: "mover", x: 0.1, y: 0.5 },
      { t: "rato", acao: "mover", x: 0.3, y: 0.5 },
    ]);
  });

  it("takes the wheel over the frame from the page, and leaves it to the page off the frame", () => {
    const { queue } = showScreen();
    const area = screen.getByTestId("screen");
    const on = new WheelEvent("wheel", { clientX: 320, clientY: 200, deltaX: 0.4, deltaY: 30.6, cancelable: true });
    const off = new WheelEvent("wheel", { clientX: 700, clientY: 200, deltaY: 30, cancelable: true });
    area.dispatchEvent(on);
    area.dispatchEvent(off);
    expect(on.defaultPrevented).toBe(true);
    expect(off.defaultPrevented).toBe(false);
    expect(queue.mock.calls.map(([input]) => input)).toEqual([{ t: "roda", x: 0.5, y: 0.5, dx: 0, dy: 31 }]);
  });
});

describe("LiveTypeForm", () => {
  function form(shown = true) {
    const onText = vi.fn<(text: string) => void>();
    const onKey = vi.fn<(input: LiveInput) => void>();
    const view = render(<LiveTypeForm taskId="t1" shown={shown} onText={onText} onKey={onKey} />);
    const again = (next: boolean) =>
      view.rerender(<LiveTypeForm taskId="t1" shown={next} onText={onText} onKey={onKey} />);
    return { onText, onKey, again };
  }
  const field = () => screen.getByLabelText<HTMLInputElement>("Escrever no browser");

  it("sends what was typed and clears it, hides it like a password, and keeps it while control is away", () => {
    const { onText, again } = form();
    fireEvent.change(field(), { target: { value: "segredo" } });
    fireEvent.click(screen.getByRole("checkbox", { name: "Ocultar o que escrevo" }));
    expect(field().type).toBe("password");
    again(false);
    expect(screen.queryByLabelText("Escrever no browser")).toBeNull();
    again(true);
    expect(field().value).toBe("segredo");
    expect(field().type).toBe("password");
    fireEvent.click(screen.getByRole("button", { name: "Enviar" }));
    expect(onText).toHaveBeenCalledWith("segredo");
    expect(field().value).toBe("");
    expect(screen.getByRole<HTMLButtonElement>("button", { name: "Enviar" }).disabled).toBe(true);
  });

  it.each([
    ["Apagar (Backspace)", "Backspace"],
    ["Tab", "Tab"],
    ["Enter", "Enter"],
  ])("the button %s sends the key %s", (name, tecla) => {
    const { onKey, onText } = form();
    fireEvent.click(screen.getByRole("button", { name }));
    expect(onKey).toHaveBeenCalledWith({ t: "tecla", tecla });
    expect(onText).not.toHaveBeenCalled();
  });
});
