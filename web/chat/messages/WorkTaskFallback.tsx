import { MarkdownView } from "../markdown/MarkdownView";

export type WorkTaskFallbackProps = { id: string; fallback: string };

/**
 * Stands where the VornWork task view goes: the message's own text, as the task view shows it until it has read
 * the task.
 */
export function WorkTaskFallback({ id, fallback }: WorkTaskFallbackProps) {
  return (
    <div className="vn-bubble-assistant" data-work-task={id}>
      <MarkdownView text={fallback} />
    </div>
  );
}
