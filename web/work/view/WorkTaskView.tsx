import { useContext } from "react";
import { MarkdownView } from "../../chat/markdown/MarkdownView";
import { TransportContext } from "../../foundation";
import { TaskViewBody } from "./TaskViewBody";
import type { TaskViewApi } from "./taskViewApi";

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
  // Without a service (a page that shows a stored thread) the message's own text stands for the task.
  if (!transport) return <MarkdownView text={rest.fallback} />;
  // The client types replay key-frames as plain JSON objects; the replay views read them as they come.
  const api = transport as unknown as TaskViewApi;
  // A new task id is a new view: nothing of the old task's loops or answers reaches it.
  return <TaskViewBody key={id} taskId={id} api={api} {...rest} />;
}
