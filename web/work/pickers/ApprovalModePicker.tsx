import { Hand, ShieldCheck } from "lucide-react";
import { DropdownSelect } from "../../foundation";
import type { ApprovalMode } from "../records";
import { approvalModes, pickerTexts } from "./pickerTexts";

export type ApprovalModePickerProps = {
  /** Anything but "automatico" counts as "manual". */
  aprovacao: string;
  onAprovacao: (mode: ApprovalMode) => void;
  disabled?: boolean;
};

const asMode = (value: string): ApprovalMode => (value === "automatico" ? "automatico" : "manual");

/** How a task's actions are approved, picked beside the model in the composer. */
export function ApprovalModePicker({ aprovacao, onAprovacao, disabled = false }: ApprovalModePickerProps) {
  const mode = asMode(aprovacao);
  const chosen = approvalModes.find((option) => option.value === mode) ?? approvalModes[1];
  return (
    <DropdownSelect
      label={pickerTexts.approval}
      value={mode}
      options={approvalModes}
      onChange={(value) => onAprovacao(asMode(value))}
      disabled={disabled}
      preferAbove
      menuClassName="vn-work-approval-menu"
      triggerContent={
        <span className="vn-work-approval">
          {mode === "automatico" ? <ShieldCheck size={15} aria-hidden="true" /> : <Hand size={15} aria-hidden="true" />}
          <span className="vn-work-approval-label">{chosen?.label}</span>
        </span>
      }
    />
  );
}
