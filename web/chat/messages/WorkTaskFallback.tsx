import { useWorkHandoff } from "../../work/pickers/workHandoffStore";
import { LazyWorkTaskView } from "./LazyWorkTaskView";

export type WorkTaskFallbackProps = { id: string; fallback: string };

/** Where a message stands for a VornWork task: the task view, showing the message's own text until it has read the task. */
export function WorkTaskFallback({ id, fallback }: WorkTaskFallbackProps) {
  const porNoComposer = useWorkHandoff((state) => state.porNoComposer);
  return (
    <div className="vn-bubble-assistant" data-work-task={id}>
      <LazyWorkTaskView id={id} fallback={fallback} onEditar={porNoComposer} />
    </div>
  );
}
