import { Square } from "lucide-react";
import type { RefObject } from "react";
import { liveTexts } from "./liveTexts";

export type LiveControlsProps = {
  userControls: boolean;
  /** The agent asks the user to take over: the take-over button is the primary one. */
  asked: boolean;
  /** A take-over can be asked for: a control state is known and the stream is live. */
  canTakeOver: boolean;
  busy: boolean;
  /** The return button, where Shift+Esc in the keyboard field moves the focus. */
  handBack: RefObject<HTMLButtonElement | null>;
  onHandBack: () => void;
  onTakeOver: () => void;
  /** Shows the stop button. */
  onStop?: () => void;
};

/** Take over the browser or hand it back to the agent, and stop the task. */
export function LiveControls(props: LiveControlsProps) {
  const { userControls, asked, canTakeOver, busy, handBack, onHandBack, onTakeOver, onStop } = props;
  return (
    <div className="vn-work-live-actions">
      {userControls ? (
        <button ref={handBack} type="button" className="is-primary" disabled={busy} onClick={onHandBack}>
          {liveTexts.handBack}
        </button>
      ) : (
        <button
          type="button"
          className={asked ? "is-primary" : undefined}
          disabled={!canTakeOver || busy}
          onClick={onTakeOver}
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
  );
}
