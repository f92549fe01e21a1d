export { DESTRUTIVO, classifyCommand, recursiveRemovalReason, recursiveRemovalTargets } from "./classifyCommand";
export { commandBaseName, splitShellCommands, stripCommandPrefixes } from "./shellWords";
export { DiretorioTrabalho } from "./workingFolder";
export type { Segmentos } from "./workingFolder";
export { parseTodos, planStatus } from "./planItems";
export type { PlanItem, PlanStatus } from "./planItems";
export type {
  AgentEvent,
  AgentMessage,
  AgentRunOptions,
  AgentTool,
  ConfirmRequest,
  FilePatch,
  ToolCall,
  ToolContext,
  ToolImage,
  ToolResult,
  TurnChunk,
  TurnModel,
  TurnRequest,
} from "./agentTypes";
export { CodeTurnClient, parseToolArgs, retryDelayMs, toolCallIdFor } from "./codeTurnClient";
export type { CodeBrand, CodeEffort, CodeTurnClientOptions } from "./codeTurnClient";
export { runAgent, runTool } from "./runAgent";
export { buildCodeTools } from "./buildCodeTools";
export { revertFile } from "./fileTools";
export { defaultFetchAllowlist, hostAllowed, htmlToText } from "./fetchUrl";
export { projectRelativePath, resolveProjectPath, shellQuote } from "./projectPaths";
export { runCommand } from "./runCommand";
export { ensureProjectApproved, forgetProject, isProjectApproved, pickProject } from "./nativeCode";
export type { CommandOutput, DirEntry } from "./nativeCode";
export { projectDeniedText } from "./toolTexts";
export { createSpawnAgentsTool, createTaskTool, createVerifyTool, runSubAgent, runWithConcurrency } from "./subAgents";
export type { SubAgentOptions, SubAgentProgress, SubAgentStatus } from "./subAgents";
export { subAgentTypes } from "./subAgentTypes";
export type { SubAgentType } from "./subAgentTypes";
export { subAgentBaseSystem, subAgentStatusLabels } from "./subAgentTexts";
export { codeSystemPrompt, promptPlatform } from "./codeSystemPrompt";
export { CodeSessionMirror, createCodeSessionMirror } from "./mirror/CodeSessionMirror";
export { ComputerPresence } from "./mirror/ComputerPresence";
export type {
  ComputerIdentity,
  OpenSession,
  PresenceProject,
  PresenceReply,
  SessionOpenRequest,
} from "./mirror/ComputerPresence";
