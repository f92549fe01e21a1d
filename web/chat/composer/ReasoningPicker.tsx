import { Brain } from "lucide-react";
import { DropdownSelect } from "../../foundation";
import { isReasoningLevel } from "../reasoningModes";
import type { ReasoningLevel } from "../records";
import { reasoningDescriptions, reasoningLabels } from "./reasoningTexts";

export type ReasoningPickerProps = {
  /** The modes every chosen model accepts, in order. */
  modes: readonly ReasoningLevel[];
  value: string;
  onChange: (mode: ReasoningLevel) => void;
  /** The form that sits in the model picker's footer. */
  inline?: boolean;
};

/** The reasoning effort: a slider with one stop per mode inline, else a drop-down of the modes. */
export function ReasoningPicker({ modes, value, onChange, inline = false }: ReasoningPickerProps) {
  if (!modes.some((mode) => mode !== "off")) {
    return (
      <span className="vn-reasoning-unavailable" title="Seleciona um modelo que suporte o controlo de raciocínio">
        <Brain size={13} aria-hidden="true" />
        Raciocínio indisponível
      </span>
    );
  }
  const current: ReasoningLevel = isReasoningLevel(value) && modes.includes(value) ? value : "off";
  const label = reasoningLabels[current];

  if (!inline) {
    return (
      <span className={`vn-reasoning-control${current !== "off" ? " vn-reasoning-active" : ""}`}>
        <DropdownSelect
          label="Raciocínio"
          value={current}
          options={modes.map((mode) => ({
            value: mode,
            label: reasoningLabels[mode],
            description: reasoningDescriptions[mode],
          }))}
          onChange={(mode) => {
            if (isReasoningLevel(mode)) onChange(mode);
          }}
          preferAbove
          menuClassName="vn-reasoning-menu"
          triggerContent={
            <>
              <Brain size={14} aria-hidden="true" />
              {/* The space keeps the two words apart in the button's text, as its label has them. */}
              Raciocínio <span className="vn-reasoning-state">{label}</span>
            </>
          }
        />
      </span>
    );
  }

  const index = Math.max(0, modes.indexOf(current));
  return (
    <div className="vn-effort-slider">
      <div className="vn-effort-heading">
        <span>
          <Brain size={14} aria-hidden="true" />
          Raciocínio
        </span>
        <strong>{label}</strong>
      </div>
      <input
        type="range"
        min={0}
        max={modes.length - 1}
        step={1}
        value={index}
        aria-label="Esforço de raciocínio"
        aria-valuetext={label}
        onChange={(event) => {
          const mode = modes[Number(event.target.value)];
          if (mode !== undefined) onChange(mode);
        }}
      />
      <div className="vn-effort-stops">
        {modes.map((mode) => (
          <button key={mode} type="button" aria-pressed={mode === current} onClick={() => onChange(mode)}>
            {reasoningLabels[mode]}
          </button>
        ))}
      </div>
      <p>{reasoningDescriptions[current]}</p>
    </div>
  );
}
