import { useContext, useMemo } from "react";
import { MarkdownView } from "../../chat/markdown/MarkdownView";
import { TransportContext } from "../../foundation";
import { TaskViewBody } from "./TaskViewBody";
import { taskViewApiOf } from "./taskViewClient";

export type WorkTaskViewProps = {
  id: string;
  /** The message's own text, shown until the task is read. */
  fallback: string;
  /** False turns the live browser off. */
  aoVivo?: boolean;
  /** Puts a text into the composer (the goal, to edit it). */
  onEditar?: (texto: string) => void;
};

/** One service-run task inside the conversation, followed live while it runs and shown with its result after. */
export function WorkTaskView({ id, ...rest }: WorkTaskViewProps) {
  const transport = useContext(TransportContext);
  // One API per client: the view's loops and file views start again on a new one.
  const api = useMemo(() => (transport ? taskViewApiOf(transport) : null), [transport]);
  // Without a service (a page that shows a stored thread) the message's own text stands for the task.
  if (!api) return <MarkdownView text={rest.fallback} />;
  // A new task id is a new view: nothing of the old task's loops or answers reaches it.
  return <TaskViewBody key={id} taskId={id} api={api} {...rest} />;
}
