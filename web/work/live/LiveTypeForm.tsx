import { useState } from "react";
import type { LiveInput } from "../records";
import { liveTexts } from "./liveTexts";

const TYPE_MAX = 4000;

export type LiveTypeFormProps = {
  taskId: string;
  /** The form shows only while the user controls the browser; what was typed stays for the next time. */
  shown: boolean;
  onText: (text: string) => void;
  onKey: (input: LiveInput) => void;
};

/** A field to type text into the site (hidden like a password on request) and the keys a phone keyboard lacks. */
export function LiveTypeForm({ taskId, shown, onText, onKey }: LiveTypeFormProps) {
  const [typed, setTyped] = useState("");
  const [hidden, setHidden] = useState(false);
  if (!shown) return null;
  return (
    <form
      className="vn-work-live-type"
      onSubmit={(event) => {
        event.preventDefault();
        if (typed === "") return;
        onText(typed);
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
        <button type="button" onClick={() => onKey({ t: "tecla", tecla: "Backspace" })}>
          {liveTexts.backspace}
        </button>
        <button type="button" onClick={() => onKey({ t: "tecla", tecla: "Tab" })}>
          Tab
        </button>
        <button type="button" onClick={() => onKey({ t: "tecla", tecla: "Enter" })}>
          Enter
        </button>
      </div>
    </form>
  );
}
