import { Info } from "lucide-react";
import { useRef, useState } from "react";
import { catchLostFocus } from "../../foundation";
import type { WorkTask } from "../records";
import { ScheduleForm } from "../schedules/ScheduleForm";
import { repeatTexts } from "../schedules/scheduleTexts";
import { repeatInitial } from "../schedules/scheduleValues";
import { useScheduleClient } from "../schedules/useScheduleClient";
import type { DocumentOffer } from "../texts";
import type { TaskView } from "./deriveTaskView";
import { ResultActions } from "./ResultActions";
import type { TaskViewApi } from "./taskViewApi";
import { viewTexts } from "./viewTexts";

export type TaskFollowUpsProps = {
  taskId: string;
  task: WorkTask;
  view: Pick<TaskView, "followUpsAllowed" | "displayState" | "working" | "isCurrent" | "resultText">;
  /** The document the result could become. */
  offer: DocumentOffer | null;
  busy: boolean;
  conversationId: string | null;
  api: TaskViewApi;
  onEditar?: (texto: string) => void;
  /** Sends a message; absent when the client cannot. */
  onSend?: (texto: string) => Promise<boolean>;
  /** Continues the session; absent when the client cannot. */
  onContinue?: () => void;
};

/** What comes after a finished task: the document offer, the result's actions, continuing, repeating on a schedule. */
export function TaskFollowUps(props: TaskFollowUpsProps) {
  const { taskId, task, view, offer, busy, conversationId, api, onEditar, onSend, onContinue } = props;
  const [repeatOpen, setRepeatOpen] = useState(false);
  // The form goes with its controls: the focus goes back to the button that opened it.
  const repeatButton = useRef<HTMLButtonElement>(null);
  const closeRepeat = () => {
    setRepeatOpen(false);
    catchLostFocus(() => [repeatButton.current]);
  };
  const [repeatNotice, setRepeatNotice] = useState("");
  const schedules = useScheduleClient().agendamentos;
  const canRepeat = Boolean(schedules) && task.agendamento === null;
  return (
    <>
      {view.followUpsAllowed && view.displayState === "done" && offer && onSend ? (
        <div className="vn-work-actions">
          <button type="button" disabled={busy} onClick={() => void onSend(offer.pedido)}>
            {offer.rotulo}
          </button>
        </div>
      ) : null}
      {!view.working && view.isCurrent && view.resultText ? (
        <ResultActions
          taskId={taskId}
          resultado={view.resultText}
          conversationId={conversationId}
          pedido={task.goal}
          onEditar={onEditar}
          api={api}
        />
      ) : null}
      {view.followUpsAllowed && (onContinue || canRepeat) ? (
        <div className="vn-work-actions">
          {onContinue ? (
            <button type="button" disabled={busy} onClick={onContinue}>
              {viewTexts.continue}
            </button>
          ) : null}
          {canRepeat ? (
            <button
              ref={repeatButton}
              type="button"
              aria-expanded={repeatOpen}
              onClick={() => setRepeatOpen((open) => !open)}
            >
              {repeatTexts.open}
            </button>
          ) : null}
        </div>
      ) : null}
      {repeatNotice ? (
        <p className="vn-work-error is-calmo" role="status">
          <Info size={14} aria-hidden="true" />
          <span>{repeatNotice}</span>
        </p>
      ) : null}
      {repeatOpen ? (
        <section className="vn-work-card vn-work-repeat">
          <ScheduleForm
            inicial={repeatInitial(task)}
            onCancelar={closeRepeat}
            onGuardado={(saved) => {
              closeRepeat();
              setRepeatNotice(repeatTexts.saved(saved.descricao));
            }}
          />
        </section>
      ) : null}
    </>
  );
}
