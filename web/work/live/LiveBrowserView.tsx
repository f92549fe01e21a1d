import { Hand, Lock, Square } from "lucide-react";
import {
  useEffect,
  useRef,
  useState,
  type ClipboardEvent,
  type KeyboardEvent,
  type MouseEvent,
  type PointerEvent,
} from "react";
import type { LiveCommand, LiveInput, LiveState } from "../records";
import { useNow } from "../useNow";
import { InputQueue } from "./InputQueue";
import type { LiveApi } from "./liveApi";
import { controlCountdown, controlSecondsLeft } from "./liveCadence";
import { errorMessage } from "./liveErrors";
import {
  arrivesAsText,
  clickCount,
  drawnRect,
  framePoint,
  keyCommand,
  mouseButton,
  textInputs,
  touchScroll,
  type FramePoint,
} from "./liveInput";
import { liveLabels, liveStateLabels, liveTexts } from "./liveTexts";
import { readLiveMessage } from "./readLiveMessage";
import { useLiveConnection } from "./useLiveConnection";

const MOVE_EVERY_MS = 50;
const TOUCH_SLOP_PX = 8;
const TYPE_MAX = 4000;

export type LiveBrowserViewProps = {
  taskId: string;
  api: LiveApi;
  active?: boolean;
  onStop?: () => void;
  onStateChange?: (state: LiveState | null) => void;
  fallbackImage?: string | null;
  pedidoExterno?: boolean;
  className?: string;
};

type Touch = { start: FramePoint; lastX: number; lastY: number; moved: boolean };

/** The host of an origin, port included; the text itself when it is no URL. */
function originHost(origin: string): string {
  try {
    return new URL(origin).host || origin;
  } catch {
    return origin;
  }
}

function finePointer(): boolean {
  if (typeof window.matchMedia !== "function") return true;
  const fine = window.matchMedia("(pointer: fine)");
  const coarse = window.matchMedia("(pointer: coarse)");
  return fine.matches || !coarse.matches;
}

/** A task's cloud browser live, with the take-over that lets the user click and type in it. */
export function LiveBrowserView({
  taskId,
  api,
  active = true,
  onStop,
  onStateChange,
  fallbackImage = null,
  pedidoExterno = false,
  className,
}: LiveBrowserViewProps) {
  const live = useLiveConnection(taskId, api, active);
  const { connection, state, frame, setState, setError, setNotice } = live;
  const [busy, setBusy] = useState(false);
  const [typed, setTyped] = useState("");
  const [hidden, setHidden] = useState(false);
  const keyboard = useRef<HTMLTextAreaElement>(null);
  const image = useRef<HTMLImageElement>(null);
  const screenArea = useRef<HTMLDivElement>(null);
  const handBack = useRef<HTMLButtonElement>(null);
  const lastMove = useRef(0);
  const touch = useRef<Touch | null>(null);
  const composing = useRef(false);

  const userControls = state?.controlador === "utilizador";
  const ended = connection === "terminado";
  const now = useNow(userControls && state.ate !== undefined);
  const countdown = userControls ? controlCountdown(controlSecondsLeft(state.ate, now)) : "";

  const queue = useRef<InputQueue | null>(null);
  useEffect(() => {
    const created = new InputQueue(
      (eventos) => api.command(taskId, { tipo: "entrada", eventos }),
      (text) => setError(text),
    );
    queue.current = created;
    return () => {
      created.stop();
      if (queue.current === created) queue.current = null;
    };
  }, [api, taskId, setError]);

  const reportState = useRef(onStateChange);
  useEffect(() => {
    reportState.current = onStateChange;
  }, [onStateChange]);
  useEffect(() => {
    reportState.current?.(state);
  }, [state]);

  useEffect(() => {
    if (userControls && finePointer()) keyboard.current?.focus();
  }, [userControls]);

  const queueInput = (input: LiveInput) => {
    if (userControls) queue.current?.add(input);
  };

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

  const command = async (body: LiveCommand): Promise<unknown> => {
    setBusy(true);
    setError("");
    try {
      const answer = await api.command(taskId, body);
      if (typeof answer === "object" && answer !== null && "estado" in answer) {
        const estado = readLiveMessage({ t: "estado", estado: answer.estado });
        if (estado?.t === "estado") setState(estado.estado);
      }
      return answer ?? {};
    } catch (error) {
      setError(errorMessage(error, liveTexts.commandFailed));
      return undefined;
    } finally {
      setBusy(false);
    }
  };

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

  const queueText = (text: string) => {
    for (const piece of textInputs(text)) queueInput(piece);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    const native = event.nativeEvent;
    if (native.isComposing || composing.current || event.key === "Dead" || event.key === "Process") return;
    // An input method still at work reports key code 229.
    if (Reflect.get(native, "keyCode") === 229) return;
    if (event.shiftKey && event.key === "Escape") {
      event.preventDefault();
      handBack.current?.focus();
      return;
    }
    const input = keyCommand(event);
    // No key to send (Ctrl+C, F5, …): the browser keeps its own handling.
    if (input === null || arrivesAsText(input)) return;
    event.preventDefault();
    queueInput(input);
  };

  const takeText = (element: HTMLTextAreaElement, text: string) => {
    element.value = "";
    if (text) queueText(text);
  };

  const onPaste = (event: ClipboardEvent<HTMLTextAreaElement>) => {
    event.preventDefault();
    queueText(event.clipboardData.getData("text/plain"));
  };

  const stateKnown = state !== null && !ended;
  const controlText = userControls ? liveTexts.userControls : liveTexts.agentControls;
  const status = liveStateLabels[connection] + (stateKnown ? ` · ${controlText}` : "");
  const pendingSite = userControls ? state.sitePendente?.origem : undefined;
  const offered = !userControls ? (state?.sessaoOferecida ?? []) : [];
  const asked = state?.pedido !== undefined;

  let picture;
  if (frame) {
    picture = (
      <img
        ref={image}
        src={`data:image/jpeg;base64,${frame.jpeg}`}
        width={frame.w ?? undefined}
        height={frame.h ?? undefined}
        alt={userControls ? liveTexts.frameAltUser : liveTexts.frameAltAgent}
        draggable={false}
        onMouseDown={(event) => mouseButtonEvent("premir", event)}
        onMouseUp={(event) => mouseButtonEvent("largar", event)}
        onMouseMove={onMouseMove}
        onContextMenu={(event) => event.preventDefault()}
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={onPointerUp}
        onPointerCancel={() => (touch.current = null)}
        style={userControls ? { touchAction: "none" } : undefined}
      />
    );
  } else if (fallbackImage) {
    picture = (
      <img className="is-fallback" src={`data:image/jpeg;base64,${fallbackImage}`} alt={liveTexts.fallbackAlt} />
    );
  } else {
    picture = <div className="vn-work-live-empty">{ended ? liveTexts.ended : liveTexts.waiting}</div>;
  }

  return (
    <section
      className={["vn-work-live", userControls ? "is-user" : "", className ?? ""].filter(Boolean).join(" ")}
      aria-label={liveTexts.section}
    >
      <div className="vn-work-live-bar">
        <span className={`vn-work-live-dot is-${connection}`} aria-hidden="true" />
        <span role="status" aria-live="polite">
          {status}
        </span>
        {connection === "ligado" ? (
          <span className="vn-work-live-fps" aria-label={liveLabels.fpsLabel(live.fps)}>
            {liveLabels.fps(live.fps)}
          </span>
        ) : null}
      </div>
      {asked && !userControls && !pedidoExterno ? (
        <p className="vn-work-live-ask" role="alert">
          {liveTexts.asks}
          <b>{state.pedido.motivo ?? ""}</b>
        </p>
      ) : null}
      <div ref={screenArea} className="vn-work-live-screen" role="group" aria-label={liveTexts.screen}>
        {userControls ? (
          <textarea
            ref={keyboard}
            className="vn-work-live-keyboard"
            aria-label={liveTexts.keyboard}
            rows={1}
            autoComplete="off"
            autoCorrect="off"
            autoCapitalize="off"
            spellCheck={false}
            onKeyDown={onKeyDown}
            onInput={(event) => {
              if (!composing.current) takeText(event.currentTarget, event.currentTarget.value);
            }}
            onCompositionStart={() => (composing.current = true)}
            onCompositionEnd={(event) => {
              composing.current = false;
              takeText(event.currentTarget, event.data || event.currentTarget.value);
            }}
            onPaste={onPaste}
          />
        ) : null}
        {picture}
        {stateKnown ? (
          <span className={`vn-work-live-badge${userControls ? " is-user" : ""}`}>
            {userControls ? <Hand size={12} aria-hidden="true" /> : null}
            {userControls && countdown ? `${liveTexts.userControls} · ${countdown}` : controlText}
          </span>
        ) : null}
        {frame?.tapado ? (
          <span className="vn-work-live-masked">
            <Lock size={12} aria-hidden="true" />
            {liveTexts.masked}
          </span>
        ) : null}
      </div>
      {pendingSite !== undefined ? (
        <div className="vn-work-live-prompt" role="alertdialog" aria-label={liveTexts.authorise}>
          <p>
            <b>{originHost(pendingSite)}</b>
            {liveTexts.authoriseText}
          </p>
          <div>
            <button
              type="button"
              disabled={busy}
              onClick={() => void command({ tipo: "autorizar-site", origem: pendingSite, aceitar: false })}
            >
              {liveTexts.cancel}
            </button>
            <button
              type="button"
              className="is-primary"
              disabled={busy}
              onClick={() => void command({ tipo: "autorizar-site", origem: pendingSite, aceitar: true })}
            >
              {liveTexts.authoriseOpen}
            </button>
          </div>
        </div>
      ) : null}
      {userControls ? (
        <form
          className="vn-work-live-type"
          onSubmit={(event) => {
            event.preventDefault();
            if (typed === "") return;
            queueText(typed);
            setTyped("");
          }}
        >
          <label htmlFor={`vn-live-type-${taskId}`}>{liveTexts.typeForm}</label>
          <div>
            <input
              id={`vn-live-type-${taskId}`}
              type={hidden ? "password" : "text"}
              maxLength={TYPE_MAX}
              autoComplete="off"
              placeholder={liveTexts.typePlaceholder}
              value={typed}
              onChange={(event) => setTyped(event.target.value)}
            />
            <button type="submit" disabled={typed === ""}>
              {liveTexts.send}
            </button>
          </div>
          <label className="vn-work-live-hide">
            <input type="checkbox" checked={hidden} onChange={(event) => setHidden(event.target.checked)} />
            {liveTexts.hide}
          </label>
          <div>
            <button type="button" onClick={() => queueInput({ t: "tecla", tecla: "Backspace" })}>
              {liveTexts.backspace}
            </button>
            <button type="button" onClick={() => queueInput({ t: "tecla", tecla: "Tab" })}>
              Tab
            </button>
            <button type="button" onClick={() => queueInput({ t: "tecla", tecla: "Enter" })}>
              Enter
            </button>
          </div>
        </form>
      ) : null}
      {offered.map((origin) => (
        <div key={origin} className="vn-work-live-prompt" role="group" aria-label={liveTexts.keepSession}>
          <p>
            <b>{liveLabels.keepSessionAsk(originHost(origin))}</b>
            {liveTexts.keepSessionText}
          </p>
          <div>
            <button
              type="button"
              disabled={busy}
              onClick={() => void command({ tipo: "guardar-sessao", origem: origin, guardar: false })}
            >
              {liveTexts.notNow}
            </button>
            <button
              type="button"
              className="is-primary"
              disabled={busy}
              onClick={() =>
                void command({ tipo: "guardar-sessao", origem: origin, guardar: true }).then((answer) => {
                  if (answer !== undefined) setNotice(liveLabels.sessionKept(originHost(origin)));
                })
              }
            >
              {liveTexts.keepSession}
            </button>
          </div>
        </div>
      ))}
      {!ended ? (
        <div className="vn-work-live-actions">
          {userControls ? (
            <button
              ref={handBack}
              type="button"
              className="is-primary"
              disabled={busy}
              onClick={() => void command({ tipo: "devolver" })}
            >
              {liveTexts.handBack}
            </button>
          ) : (
            <button
              type="button"
              className={asked ? "is-primary" : undefined}
              disabled={state === null || connection !== "ligado" || busy}
              onClick={() => void command({ tipo: "assumir" })}
            >
              {liveTexts.takeOver}
            </button>
          )}
          {onStop ? (
            <button type="button" className="is-stop" aria-label={liveTexts.stopLabel} onClick={onStop}>
              <Square size={13} aria-hidden="true" />
              {liveTexts.stop}
            </button>
          ) : null}
        </div>
      ) : null}
      {userControls ? <p className="vn-work-live-hint">{liveTexts.hint}</p> : null}
      {live.notice ? (
        <p className="vn-work-live-note" role="status">
          {live.notice}
        </p>
      ) : null}
      {live.error ? (
        <p className="vn-work-live-note" role="alert">
          {live.error}
        </p>
      ) : null}
    </section>
  );
}
