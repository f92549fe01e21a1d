import type { WorkTask } from "../records";
import { metaItems } from "./taskSections";

export type TaskMetaProps = { task: Pick<WorkTask, "sessoesGuardadas" | "conectores"> };

/** The saved sign-ins and connectors the task uses; nothing when it uses neither. */
export function TaskMeta({ task }: TaskMetaProps) {
  const items = metaItems(task);
  if (items.length === 0) return null;
  return (
    <p className="vn-work-meta">
      {items.map((item) => (
        <span key={item} className="vn-work-meta-item">
          {item}
        </span>
      ))}
    </p>
  );
}
