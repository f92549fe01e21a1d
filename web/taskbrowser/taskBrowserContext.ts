import { createContext } from "react";
import type { CodeBrand } from "../code/codeTurnClient";
import type { BrowserApproval } from "./browserApproval";

export type TaskBrowserStatus = "idle" | "running" | "stopping" | "stopped" | "failed" | "completed";

/** One line of the panel's step list. */
export interface TaskBrowserStep {
  id: string;
  label: string;
  status: "running" | "done" | "failed";
  detail?: string;
}

export interface TaskBrowserStart {
  goal: string;
  url: string;
  /** The further sites as one text, separated by blanks. */
  sites: string;
}

export interface TaskBrowserState {
  approval: BrowserApproval | null;
  decide: (approved: boolean) => void;
  status: TaskBrowserStatus;
  goal: string;
  brand: CodeBrand;
  setBrand: (brand: CodeBrand) => void;
  /** The model's text since its last tool call. */
  result: string;
  error: string;
  steps: TaskBrowserStep[];
  start: (task: TaskBrowserStart) => void;
  stop: () => void;
}

export const TaskBrowserContext = createContext<TaskBrowserState | null>(null);
