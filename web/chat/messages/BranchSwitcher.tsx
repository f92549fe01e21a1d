import { toast } from "../../foundation";
import type { Message } from "../records";

export const branchSwitchFailedText = "Não foi possível mudar de ramo. Tenta de novo.";

export type BranchSwitcherProps = {
  message: Message;
  onSwitch: (messageId: string) => unknown;
};

/** The arrows between a message's alternatives with the same parent, and its place among them. */
export function BranchSwitcher({ message, onSwitch }: BranchSwitcherProps) {
  const count = message.siblingCount ?? 1;
  const ids = message.siblingIds;
  if (count <= 1 || !ids) return null;
  const index = message.siblingIndex ?? 0;

  const go = (id: string | undefined) => {
    if (id === undefined) return;
    // The switch's failure would otherwise go unreported.
    new Promise((resolve) => resolve(onSwitch(id))).catch(() => toast.error(branchSwitchFailedText));
  };

  return (
    <div className="vn-branchnav">
      <button
        type="button"
        className="vn-branchnav-btn vn-i vn-i-prev"
        aria-label="Ramo anterior"
        title="Ramo anterior"
        disabled={index <= 0}
        onClick={() => go(ids[index - 1])}
      />
      <span className="vn-branchnav-count">{`${index + 1}/${count}`}</span>
      <button
        type="button"
        className="vn-branchnav-btn vn-i vn-i-next"
        aria-label="Ramo seguinte"
        title="Ramo seguinte"
        disabled={index >= count - 1}
        onClick={() => go(ids[index + 1])}
      />
    </div>
  );
}
