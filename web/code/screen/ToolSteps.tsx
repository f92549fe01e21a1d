import { useState } from "react";
import { failedCountText, stepCountText } from "./codeScreenTexts";
import type { ToolItem } from "./groupToolSteps";
import { ToolStep } from "./ToolStep";

/** A run of consecutive tool calls: a few clean steps stay plain, longer runs or failures fold under a header. */
export function ToolSteps({ steps }: { steps: ToolItem[] }) {
  const [open, setOpen] = useState(false);
  const failed = steps.filter((step) => step.ok === false).length;
  if (steps.length < 3 && failed === 0) {
    return (
      <div className="vn-passos-soltos">
        {steps.map((step, i) => (
          <ToolStep key={i} step={step} />
        ))}
      </div>
    );
  }
  const shownStep = steps.find((step) => step.ok === undefined) ?? steps[steps.length - 1];
  return (
    <div className={failed > 0 ? "vn-passos tem-falha" : "vn-passos"}>
      <button type="button" className="vn-passos-cabeca" aria-expanded={open} onClick={() => setOpen(!open)}>
        <span className="vn-passos-seta">{open ? "▾" : "▸"}</span>
        <span className="vn-passos-conta">{stepCountText(steps.length)}</span>
        {failed > 0 ? <span className="vn-passos-falhas">{failedCountText(failed)}</span> : null}
        {!open && shownStep ? <span className="vn-passos-ultimo">{shownStep.label}</span> : null}
      </button>
      {open ? (
        <div className="vn-passos-lista">
          {steps.map((step, i) => (
            <ToolStep key={i} step={step} />
          ))}
        </div>
      ) : null}
    </div>
  );
}
