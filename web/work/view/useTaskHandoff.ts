import { usePublishHandoff } from "../pickers/usePublishHandoff";
import type { ApprovalMode, WorkTask, WorkTaskSession } from "../records";
import type { TaskView } from "./deriveTaskView";

/**
 * Publishes the task's session to the composer while the view shows the session's current task in a known
 * conversation, and answers the approval mode the composer may have changed since (null when it has none).
 */
export function useTaskHandoff(
  task: WorkTask | null,
  view: TaskView | null,
  session: WorkTaskSession | null,
): ApprovalMode | null {
  const conversationId = task?.conversationId ?? session?.conversationId ?? null;
  return usePublishHandoff(
    task?.sessionId && view?.isCurrent && conversationId
      ? {
          conversationId,
          sessionId: task.sessionId,
          modo: task.approvalMode,
          ativa: view.working,
          pergunta: view.openQuestion !== null,
        }
      : null,
  );
}
