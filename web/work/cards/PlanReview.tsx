import { ListChecks, Plus, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import type { PlanItem } from "../../code";
import type { WorkQuestion } from "../records";
import { planReviewButtons } from "../texts";
import { planTexts } from "./cardTexts";
import { revisedPlanText } from "./revisedPlanText";

const STEP_MAX = 120;
const MAX_STEPS = 8;

export type PlanReviewProps = {
  pergunta: WorkQuestion;
  plano: readonly PlanItem[];
  busy: boolean;
  /** Resolves true once the answer was sent. */
  onResponder: (texto: string) => Promise<boolean>;
};

function stepsOf(plano: readonly PlanItem[]): string[] {
  return plano.map((item) => item.content);
}

/** The agent's plan waiting for approval, which the user starts as it is or edits first. */
export function PlanReview({ pergunta, plano, busy, onResponder }: PlanReviewProps) {
  const [editing, setEditing] = useState(false);
  const [drafts, setDrafts] = useState(() => stepsOf(plano));
  const primary = useRef<HTMLButtonElement>(null);
  const firstStep = useRef<HTMLInputElement>(null);

  // While not editing, the drafts follow the plan.
  const [followed, setFollowed] = useState(plano);
  if (!editing && followed !== plano) {
    setFollowed(plano);
    setDrafts(stepsOf(plano));
  }

  useEffect(() => {
    if (document.activeElement === null || document.activeElement === document.body) primary.current?.focus();
  }, []);

  useEffect(() => {
    if (editing) firstStep.current?.focus();
  }, [editing]);

  const anyStep = drafts.some((step) => step.trim() !== "");

  const submit = async () => {
    if (busy) return;
    if (!editing) {
      await onResponder(planReviewButtons.comecar);
      return;
    }
    if (!anyStep) return;
    if (await onResponder(revisedPlanText(drafts))) setEditing(false);
  };

  const cancel = () => {
    setEditing(false);
    setDrafts(stepsOf(plano));
  };

  return (
    <form
      className="vn-work-card vn-work-question vn-work-plan-review"
      aria-label={planTexts.title}
      onSubmit={(event) => {
        event.preventDefault();
        void submit();
      }}
    >
      <p className="vn-work-card-title">
        <ListChecks size={16} aria-hidden="true" />
        <strong>{planTexts.title}</strong>
      </p>
      {pergunta.texto ? <p className="vn-work-question-text">{pergunta.texto}</p> : null}
      {editing ? (
        <ol className="vn-work-plano-lista is-edicao">
          {drafts.map((step, index) => (
            <li key={index}>
              <input
                ref={index === 0 ? firstStep : undefined}
                type="text"
                aria-label={`${planTexts.step}${index + 1}`}
                maxLength={STEP_MAX}
                value={step}
                onChange={(event) => {
                  const value = event.target.value;
                  setDrafts((was) => was.map((old, at) => (at === index ? value : old)));
                }}
              />
              <button
                type="button"
                className="vn-work-plano-tirar"
                aria-label={`${planTexts.remove}${index + 1}`}
                title={planTexts.removeTip}
                onClick={() => setDrafts((was) => was.filter((_, at) => at !== index))}
              >
                <X size={15} aria-hidden="true" />
              </button>
            </li>
          ))}
          {drafts.length < MAX_STEPS ? (
            <li className="vn-work-plano-mais">
              <button type="button" onClick={() => setDrafts((was) => [...was, ""])}>
                <Plus size={14} aria-hidden="true" />
                {planTexts.add}
              </button>
            </li>
          ) : null}
        </ol>
      ) : (
        <ol className="vn-work-plano-lista">
          {plano.map((item, index) => (
            <li key={index}>{item.content}</li>
          ))}
        </ol>
      )}
      <div className="vn-work-card-actions">
        {editing ? (
          <>
            <button
              ref={primary}
              type="submit"
              className="vn-work-btn is-primary"
              data-principal="true"
              disabled={busy || !anyStep}
            >
              {planTexts.send}
            </button>
            <button type="button" className="vn-work-btn" onClick={cancel}>
              {planTexts.cancel}
            </button>
          </>
        ) : (
          <>
            <button
              ref={primary}
              type="submit"
              className="vn-work-btn is-primary"
              data-principal="true"
              disabled={busy}
            >
              {planReviewButtons.comecar}
            </button>
            <button type="button" className="vn-work-btn" disabled={busy} onClick={() => setEditing(true)}>
              {planReviewButtons.editar}
            </button>
          </>
        )}
      </div>
    </form>
  );
}
