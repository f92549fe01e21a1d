// The local task browser: the agent that runs a VornWork task on this computer, its panel and its approval card.

export { TaskBrowserProvider, taskBrowserTimeoutMs } from "./TaskBrowserProvider";
export type { TaskBrowserProviderProps } from "./TaskBrowserProvider";
export { useTaskBrowser } from "./useTaskBrowser";
export type { TaskBrowserStart, TaskBrowserState, TaskBrowserStatus, TaskBrowserStep } from "./taskBrowserContext";
export { TaskBrowserPanel } from "./TaskBrowserPanel";
export type { TaskBrowserPanelProps } from "./TaskBrowserPanel";
export { TaskBrowserApprovalCard } from "./TaskBrowserApprovalCard";
export type { TaskBrowserApprovalCardProps } from "./TaskBrowserApprovalCard";
export { runTaskBrowser, taskBrowserMaxTurns } from "./runTaskBrowser";
export type { TaskBrowserRunOptions } from "./runTaskBrowser";
export {
  browserTools,
  createApprovalGate,
  createBrowserToolkit,
  ErroFerramenta,
  ParagemTarefa,
  runWorkTool,
} from "./browserTools";
export type { AcaoPreparada, ApprovalGate, Decisao, WorkTool, WorkToolContext, WorkToolResult } from "./browserTools";
export { buildBrowserApproval } from "./browserApproval";
export type { BrowserAction, BrowserApproval } from "./browserApproval";
export { observationForModel, readObservation } from "./observation";
export type { ModelObservation, PageObservation } from "./observation";
export { containsFinancial, ibanValid, luhnValid, redactFinancial } from "./financialRedaction";
export { safeResultLinks } from "./safeResultLinks";
export { httpsAddresses, splitSites } from "./taskAddresses";
export { taskBrowserPrompt } from "./taskBrowserPrompt";
export { invokeWork, workActionBridge, workCommandBridge } from "./workBridge";
export type { TaskBrowserBridge } from "./workBridge";
