import { liveLabels, liveStateLabels, type LiveConnection } from "./liveTexts";

export type LiveStatusBarProps = {
  connection: LiveConnection;
  /** Who controls the browser; null while no control state is known or once the session ended. */
  controlText: string | null;
  fps: number;
};

/** The connection's dot and label, who controls the browser, and the frame rate while live. */
export function LiveStatusBar({ connection, controlText, fps }: LiveStatusBarProps) {
  const status = liveStateLabels[connection] + (controlText !== null ? ` · ${controlText}` : "");
  return (
    <div className="vn-work-live-bar">
      <span className={`vn-work-live-dot is-${connection}`} aria-hidden="true" />
      <span role="status" aria-live="polite">
        {status}
      </span>
      {connection === "ligado" ? (
        <span className="vn-work-live-fps" aria-label={liveLabels.fpsLabel(fps)}>
          {liveLabels.fps(fps)}
        </span>
      ) : null}
    </div>
  );
}
