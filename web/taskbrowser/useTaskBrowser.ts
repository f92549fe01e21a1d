import { useContext } from "react";
import { TaskBrowserContext, type TaskBrowserState } from "./taskBrowserContext";

/** The local task browser's state, or null outside `TaskBrowserProvider`. */
export function useTaskBrowser(): TaskBrowserState | null {
  return useContext(TaskBrowserContext);
}
