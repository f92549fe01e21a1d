import { ArrowUp, MessageCircleQuestion } from "lucide-react";
import { useId, useState } from "react";
import type { WorkQuestion } from "../records";
import { questionTexts } from "./cardTexts";

const ANSWER_MAX = 4000;

export type QuestionCardProps = {
  pergunta: WorkQuestion;
  busy: boolean;
  /** Resolves true once the answer was sent. */
  onResponder: (texto: string) => Promise<boolean>;
};

/** The agent's question, with its suggested answers and a free answer. */
export function QuestionCard({ pergunta, busy, onResponder }: QuestionCardProps) {
  const [answer, setAnswer] = useState("");
  const titleId = useId();
  const options = (pergunta.opcoes ?? []).filter((option) => option.trim() !== "");

  const send = async () => {
    if (answer.trim() === "" || busy) return;
    const typed = answer;
    // The field keeps the text when sending fails, and clears only what was sent.
    if (await onResponder(typed)) setAnswer((now) => (now === typed ? "" : now));
  };

  return (
    <form
      className="vn-work-card vn-work-question"
      aria-labelledby={titleId}
      onSubmit={(event) => {
        event.preventDefault();
        void send();
      }}
    >
      <p className="vn-work-card-title">
        <MessageCircleQuestion size={16} aria-hidden="true" />
        <span id={titleId} className="vn-work-question-text">
          {pergunta.texto}
        </span>
      </p>
      {options.length > 0 ? (
        <div className="vn-work-options" role="group" aria-label={questionTexts.suggested}>
          {options.map((option) => (
            <button
              key={option}
              type="button"
              className="vn-work-option"
              disabled={busy}
              onClick={() => void onResponder(option)}
            >
              {option}
            </button>
          ))}
        </div>
      ) : null}
      <div className="vn-work-inputrow">
        <input
          type="text"
          aria-label={questionTexts.field}
          placeholder={options.length > 0 ? questionTexts.placeholderOr : questionTexts.placeholder}
          maxLength={ANSWER_MAX}
          autoComplete="off"
          value={answer}
          onChange={(event) => setAnswer(event.target.value)}
        />
        <button
          type="submit"
          className="vn-work-send"
          aria-label={questionTexts.send}
          title={questionTexts.send}
          disabled={busy || answer.trim() === ""}
        >
          <ArrowUp size={16} aria-hidden="true" />
        </button>
      </div>
    </form>
  );
}
