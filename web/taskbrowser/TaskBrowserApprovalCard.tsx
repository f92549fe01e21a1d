export type TaskBrowserApprovalCardProps = { inline?: boolean };

/** Placeholder of the local approval card until the task browser lands: with no local task, no approval is pending. */
export function TaskBrowserApprovalCard(_props: TaskBrowserApprovalCardProps) {
  return null;
}
