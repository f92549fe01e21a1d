import { useEffect, useRef } from "react";
import { notifyTask, type TaskNoticeKind } from "../notifyTask";
import { setWaitingBadge } from "../waitingBadge";
import type { Attention } from "./deriveTaskView";

/**
 * Keeps the window title's waiting badge while the task needs the user and the page is hidden, and sends a desktop
 * notice when the task moves from one known state to another (never for the first state seen).
 */
export function useTaskAttention(
  taskId: string,
  attention: Attention | null,
  noticeState: string | null,
  visible: boolean,
): void {
  const key = `work:${taskId}`;
  useEffect(() => {
    setWaitingBadge(key, attention !== null && !visible);
  }, [key, attention, visible]);
  useEffect(() => () => setWaitingBadge(key, false), [key]);

  const previous = useRef<string | null>(null);
  useEffect(() => {
    const before = previous.current;
    if (noticeState === null) return;
    previous.current = noticeState;
    if (before === null || before === noticeState) return;
    let kind: TaskNoticeKind | null = attention;
    if (kind === null && noticeState === "concluida") kind = "concluida";
    if (kind === null && noticeState === "parada") kind = "parada";
    if (kind !== null) notifyTask(kind, taskId);
  }, [noticeState, attention, taskId]);
}
