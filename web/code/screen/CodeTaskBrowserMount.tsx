import { X } from "lucide-react";
import { TaskBrowserApprovalCard } from "../../taskbrowser/TaskBrowserApprovalCard";

/**
 * The local task browser inside the code screen: its approval card, embedded, with a way back. The coding workspace
 * hides the page-wide card, so this is where the screen's VornWork tasks ask for approval.
 */
export function CodeTaskBrowserMount({ onClose }: { onClose: () => void }) {
  return (
    <section className="vn-code-taskbrowser" aria-label="VornWork">
      <button type="button" className="vn-code-btn" aria-label="Fechar VornWork" onClick={onClose}>
        <X size={14} aria-hidden="true" />
      </button>
      <TaskBrowserApprovalCard inline />
    </section>
  );
}
