import { useEffect, useRef, type MouseEvent, type PointerEvent, type RefObject } from "react";
import type { LiveInput } from "../records";
import { clickCount, drawnRect, framePoint, mouseButton, touchScroll, type FramePoint } from "./liveInput";
import type { LiveFrame } from "./readLiveMessage";

const MOVE_EVERY_MS = 50;
const TOUCH_SLOP_PX = 8;

type Touch = { start: FramePoint; lastX: number; lastY: number; moved: boolean };

type Handler<E> = (event: E) => void;

export interface FrameInput {
  /** The frame's image, where pointers land. */
  readonly image: RefObject<HTMLImageElement | null>;
  /** The screen area, whose wheel listener may stop the page's own scrolling. */
  readonly screenArea: RefObject<HTMLDivElement | null>;
  /** The image's mouse, touch and pen handlers. */
  readonly imageHandlers: {
    readonly onMouseDown: Handler<MouseEvent<HTMLImageElement>>;
    readonly onMouseUp: Handler<MouseEvent<HTMLImageElement>>;
    readonly onMouseMove: Handler<MouseEvent<HTMLImageElement>>;
    readonly onContextMenu: Handler<MouseEvent<HTMLImageElement>>;
    readonly onPointerDown: Handler<PointerEvent<HTMLImageElement>>;
    readonly onPointerMove: Handler<PointerEvent<HTMLImageElement>>;
    readonly onPointerUp: Handler<PointerEvent<HTMLImageElement>>;
    readonly onPointerCancel: () => void;
  };
}

/**
 * Mouse, wheel, touch and pen on the live frame as remote input at the frame's own coordinates, while the user
 * controls the browser: presses and releases, moves at most one per 50 ms, wheel over the frame, and touch drags
 * as scrolling (a touch that does not move is a click). A press also focuses the keyboard field.
 */
export function useFrameInput(
  frame: LiveFrame | null,
  userControls: boolean,
  queueInput: (input: LiveInput) => void,
  keyboard: RefObject<HTMLTextAreaElement | null>,
): FrameInput {
  const image = useRef<HTMLImageElement>(null);
  const screenArea = useRef<HTMLDivElement>(null);
  const lastMove = useRef(0);
  const touch = useRef<Touch | null>(null);

  const point = (clientX: number, clientY: number): FramePoint | null => {
    const element = image.current;
    if (!element || !frame) return null;
    const box = element.getBoundingClientRect();
    const w = element.naturalWidth || frame.w || 0;
    const h = element.naturalHeight || frame.h || 0;
    return framePoint(clientX, clientY, drawnRect(box, w, h));
  };

  // The wheel listener must be able to prevent the page's own scrolling.
  const wheelHandler = useRef<(event: WheelEvent) => void>(() => undefined);
  useEffect(() => {
    wheelHandler.current = (event: WheelEvent) => {
      if (!userControls) return;
      const at = point(event.clientX, event.clientY);
      if (at === null) return;
      event.preventDefault();
      queueInput({ t: "roda", x: at.x, y: at.y, dx: Math.round(event.deltaX), dy: Math.round(event.deltaY) });
    };
  });
  useEffect(() => {
    const element = screenArea.current;
    if (!element) return;
    const listener = (event: WheelEvent) => wheelHandler.current(event);
    element.addEventListener("wheel", listener, { passive: false });
    return () => element.removeEventListener("wheel", listener);
  }, []);

  const mouseButtonEvent = (acao: "premir" | "largar", event: MouseEvent<HTMLImageElement>) => {
    if (!userControls) return;
    event.preventDefault();
    if (acao === "premir") keyboard.current?.focus();
    const at = point(event.clientX, event.clientY);
    if (at === null) return;
    queueInput({
      t: "rato",
      acao,
      x: at.x,
      y: at.y,
      botao: mouseButton(event.button),
      cliques: clickCount(event.detail),
    });
  };

  const onMouseMove = (event: MouseEvent<HTMLImageElement>) => {
    if (!userControls) return;
    const at = Date.now();
    if (at - lastMove.current < MOVE_EVERY_MS) return;
    const spot = point(event.clientX, event.clientY);
    if (spot === null) return;
    lastMove.current = at;
    queueInput({ t: "rato", acao: "mover", x: spot.x, y: spot.y });
  };

  const onPointerDown = (event: PointerEvent<HTMLImageElement>) => {
    if (!userControls || event.pointerType === "mouse") return;
    const start = point(event.clientX, event.clientY);
    if (start === null) return;
    event.preventDefault();
    touch.current = { start, lastX: event.clientX, lastY: event.clientY, moved: false };
  };

  const onPointerMove = (event: PointerEvent<HTMLImageElement>) => {
    const gesture = touch.current;
    if (!gesture || event.pointerType === "mouse" || !frame || !image.current) return;
    const dx = event.clientX - gesture.lastX;
    const dy = event.clientY - gesture.lastY;
    if (!gesture.moved && Math.hypot(dx, dy) < TOUCH_SLOP_PX) return;
    gesture.moved = true;
    const shown = image.current.getBoundingClientRect();
    queueInput({
      t: "roda",
      x: gesture.start.x,
      y: gesture.start.y,
      dx: touchScroll(dx, shown.width, frame.vw),
      dy: touchScroll(dy, shown.height, frame.vh),
    });
    gesture.lastX = event.clientX;
    gesture.lastY = event.clientY;
  };

  const onPointerUp = (event: PointerEvent<HTMLImageElement>) => {
    const gesture = touch.current;
    if (!gesture || event.pointerType === "mouse") return;
    touch.current = null;
    if (!gesture.moved) {
      queueInput({ t: "rato", acao: "clique", x: gesture.start.x, y: gesture.start.y, botao: "esquerdo", cliques: 1 });
    }
  };

  return {
    image,
    screenArea,
    imageHandlers: {
      onMouseDown: (event) => mouseButtonEvent("premir", event),
      onMouseUp: (event) => mouseButtonEvent("largar", event),
      onMouseMove,
      onContextMenu: (event) => event.preventDefault(),
      onPointerDown,
      onPointerMove,
      onPointerUp,
      onPointerCancel: () => {
        touch.current = null;
      },
    },
  };
}
