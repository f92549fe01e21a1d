import { useRef } from "react";
import type { LiveInput, LiveState } from "../records";
import { useNow } from "../useNow";
import type { LiveApi } from "./liveApi";
import { controlCountdown, controlSecondsLeft } from "./liveCadence";
import { LiveControls } from "./LiveControls";
import { textInputs } from "./liveInput";
import { LivePrompt } from "./LivePrompt";
import { LiveScreen } from "./LiveScreen";
import { LiveStatusBar } from "./LiveStatusBar";
import { liveLabels, liveTexts } from "./liveTexts";
import { LiveTypeForm } from "./LiveTypeForm";
import { originHost } from "./originHost";
import { useFrameInput } from "./useFrameInput";
import { useInputQueue } from "./useInputQueue";
import { useKeyboardInput } from "./useKeyboardInput";
import { useLiveCommand } from "./useLiveCommand";
import { useLiveConnection } from "./useLiveConnection";
import { useReportState } from "./useReportState";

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
  const { busy, command } = useLiveCommand(api, taskId, setState, setError);
  const handBack = useRef<HTMLButtonElement>(null);

  const userControls = state?.controlador === "utilizador";
  const ended = connection === "terminado";
  const now = useNow(userControls && state.ate !== undefined);
  const countdown = userControls ? controlCountdown(controlSecondsLeft(state.ate, now)) : "";

  const addInput = useInputQueue(api, taskId, setError);
  useReportState(state, onStateChange);
  // Nothing is sent unless the user controls the browser.
  const queueInput = (input: LiveInput) => {
    if (userControls) addInput(input);
  };
  const queueText = (text: string) => {
    for (const piece of textInputs(text)) queueInput(piece);
  };
  const { keyboard, fieldHandlers } = useKeyboardInput(userControls, queueInput, queueText, handBack);
  const { image, screenArea, imageHandlers } = useFrameInput(frame, userControls, queueInput, keyboard);

  const stateKnown = state !== null && !ended;
  const controlText = userControls ? liveTexts.userControls : liveTexts.agentControls;
  const pendingSite = userControls ? state.sitePendente?.origem : undefined;
  const offered = !userControls ? (state?.sessaoOferecida ?? []) : [];
  const asked = state?.pedido !== undefined;

  return (
    <section
      className={["vn-work-live", userControls ? "is-user" : "", className ?? ""].filter(Boolean).join(" ")}
      aria-label={liveTexts.section}
    >
      <LiveStatusBar connection={connection} controlText={stateKnown ? controlText : null} fps={live.fps} />
      {asked && !userControls && !pedidoExterno ? (
        <p className="vn-work-live-ask" role="alert">
          {liveTexts.asks}
          <b>{state.pedido.motivo ?? ""}</b>
        </p>
      ) : null}
      <LiveScreen
        screenArea={screenArea}
        frame={frame}
        image={image}
        imageHandlers={imageHandlers}
        keyboard={keyboard}
        fieldHandlers={fieldHandlers}
        userControls={userControls}
        fallbackImage={fallbackImage}
        ended={ended}
        badge={
          stateKnown ? (userControls && countdown ? `${liveTexts.userControls} · ${countdown}` : controlText) : null
        }
      />
      {pendingSite !== undefined ? (
        <LivePrompt
          role="alertdialog"
          label={liveTexts.authorise}
          title={originHost(pendingSite)}
          text={liveTexts.authoriseText}
          decline={liveTexts.cancel}
          accept={liveTexts.authoriseOpen}
          busy={busy}
          onAnswer={(aceitar) => void command({ tipo: "autorizar-site", origem: pendingSite, aceitar })}
        />
      ) : null}
      <LiveTypeForm taskId={taskId} shown={userControls} onText={queueText} onKey={queueInput} />
      {offered.map((origin) => (
        <LivePrompt
          key={origin}
          role="group"
          label={liveTexts.keepSession}
          title={liveLabels.keepSessionAsk(originHost(origin))}
          text={liveTexts.keepSessionText}
          decline={liveTexts.notNow}
          accept={liveTexts.keepSession}
          busy={busy}
          onAnswer={(guardar) =>
            void command({ tipo: "guardar-sessao", origem: origin, guardar }).then((answer) => {
              if (guardar && answer !== undefined) setNotice(liveLabels.sessionKept(originHost(origin)));
            })
          }
        />
      ))}
      {!ended ? (
        <LiveControls
          userControls={userControls}
          asked={asked}
          canTakeOver={state !== null && connection === "ligado"}
          busy={busy}
          handBack={handBack}
          onHandBack={() => void command({ tipo: "devolver" })}
          onTakeOver={() => void command({ tipo: "assumir" })}
          onStop={onStop}
        />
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
