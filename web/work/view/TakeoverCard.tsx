import { Hand } from "lucide-react";
import { isLoginRequest } from "./deriveTaskDisplay";
import type { Takeover } from "./deriveTaskView";
import { viewTexts } from "./viewTexts";

export type TakeoverCardProps = {
  takeover: Takeover;
  /** Shows the take-over button; absent when the client has no live browser. */
  onTakeOver?: () => void;
  busy: boolean;
};

/** The agent's request that the user do a step in the task's browser. */
export function TakeoverCard({ takeover, onTakeOver, busy }: TakeoverCardProps) {
  return (
    <section className="vn-work-card vn-work-takeover" role="alert">
      <p className="vn-work-card-title">
        <Hand size={16} aria-hidden="true" />
        <b>{viewTexts.takeoverTitle + (takeover.site ? ` em ${takeover.site}` : "")}</b>
      </p>
      {takeover.motivo ? <p>{takeover.motivo}</p> : null}
      <p>{viewTexts.takeoverBody}</p>
      {onTakeOver ? (
        <div className="vn-work-card-actions">
          <button type="button" className="vn-work-btn is-primary" disabled={busy} onClick={onTakeOver}>
            {isLoginRequest(takeover.motivo) ? viewTexts.signIn : viewTexts.takeOver}
          </button>
        </div>
      ) : null}
    </section>
  );
}
