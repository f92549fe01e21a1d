import { pickerTexts } from "./pickerTexts";

export type WorkModeToggleProps = {
  chatMode: string;
  onMode: (mode: "chat" | "work") => void;
};

/** The header's switch between an ordinary conversation and a VornWork task. */
export function WorkModeToggle({ chatMode, onMode }: WorkModeToggleProps) {
  const work = chatMode === "work";
  return (
    <div className="vn-chat-work-toggle" role="group" aria-label={pickerTexts.modeGroup}>
      <button type="button" aria-pressed={!work} onClick={() => onMode("chat")}>
        {pickerTexts.chat}
      </button>
      <button type="button" aria-pressed={work} onClick={() => onMode("work")}>
        {pickerTexts.work}
      </button>
    </div>
  );
}
