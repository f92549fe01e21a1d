import type { PlanItem } from "../../code";
import { ApprovalCard } from "../cards/ApprovalCard";
import { PlanReview } from "../cards/PlanReview";
import { QuestionCard } from "../cards/QuestionCard";
import type { TaskView } from "./deriveTaskView";
import type { Decision } from "./useTaskActions";

export type TaskPromptsProps = {
  view: Pick<TaskView, "shownApproval" | "secondsLeft" | "deadlinePaused" | "openQuestion">;
  screenshot: string | null;
  plan: readonly PlanItem[];
  busy: boolean;
  /** An open question is shown only where it can be answered: the session known and messages possible. */
  canAnswer: boolean;
  onDecide: (decision: Decision) => void;
  onAnswer: (texto: string, perguntaId?: string) => Promise<boolean>;
};

/** The slots where the agent waits for the user: the approval card, and the question or the plan review. */
export function TaskPrompts({ view, screenshot, plan, busy, canAnswer, onDecide, onAnswer }: TaskPromptsProps) {
  const question = view.openQuestion;
  return (
    <>
      {view.shownApproval ? (
        <ApprovalCard
          pending={view.shownApproval}
          screenshot={screenshot}
          busy={busy}
          left={view.secondsLeft}
          pausada={view.deadlinePaused}
          onDecide={(action, always) => onDecide(always === true ? "always" : action)}
        />
      ) : null}
      {question && canAnswer ? (
        question.origem === "plano" ? (
          <PlanReview
            pergunta={question}
            plano={plan}
            busy={busy}
            onResponder={(texto) => onAnswer(texto, question.id)}
          />
        ) : (
          <QuestionCard pergunta={question} busy={busy} onResponder={(texto) => onAnswer(texto, question.id)} />
        )
      ) : null}
    </>
  );
}
