import type { ToolItem } from "./groupToolSteps";

export function ToolStep({ step }: { step: ToolItem }) {
  const failed = step.ok === false;
  return (
    <div className={failed ? "vn-code-tool is-err" : "vn-code-tool"}>
      <span className="vn-code-tool-mark">{step.ok === undefined ? "·" : step.ok ? "✓" : "✗"}</span>
      <span>{step.label}</span>
    </div>
  );
}
