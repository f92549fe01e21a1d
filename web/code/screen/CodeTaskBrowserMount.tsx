import type { Shell } from "../../foundation";
import { TaskBrowserPanel } from "../../taskbrowser/TaskBrowserPanel";

/**
 * The local task browser beside the coding workspace: its panel, embedded with a close action. The panel holds the
 * approval card, since the coding workspace hides the page-wide one.
 */
export function CodeTaskBrowserMount({ shell, onClose }: { shell: Shell; onClose: () => void }) {
  return (
    <div className="vn-code-taskbrowser">
      <TaskBrowserPanel shell={shell} embedded onClose={onClose} />
    </div>
  );
}
