export type LivePromptProps = {
  /** An alert dialog asks for an answer now; a group is an offer that can wait. */
  role: "alertdialog" | "group";
  label: string;
  /** The site it is about, in bold, and the sentence after it. */
  title: string;
  text: string;
  decline: string;
  accept: string;
  busy: boolean;
  onAnswer: (accept: boolean) => void;
};

/** A question about a site put to the user beside the live browser, answered yes or no. */
export function LivePrompt({ role, label, title, text, decline, accept, busy, onAnswer }: LivePromptProps) {
  return (
    <div className="vn-work-live-prompt" role={role} aria-label={label}>
      <p>
        <b>{title}</b>
        {text}
      </p>
      <div>
        <button type="button" disabled={busy} onClick={() => onAnswer(false)}>
          {decline}
        </button>
        <button type="button" className="is-primary" disabled={busy} onClick={() => onAnswer(true)}>
          {accept}
        </button>
      </div>
    </div>
  );
}
