// The tools of one task: the coding tools and, unless the choice is "0", the sub-agent tools over their read-only part.
import type { AgentTool, TurnModel } from "../agentTypes";
import { createSpawnAgentsTool, createTaskTool, createVerifyTool, type SubAgentOptions } from "../subAgents";
import { subAgentTypes } from "../subAgentTypes";
import type { SubAgentChoice } from "./useCodeSettings";

export type SubAgentHooks = Required<Pick<SubAgentOptions, "onProgress" | "onControl">>;

export function taskTools(
  base: AgentTool[],
  model: TurnModel,
  choice: SubAgentChoice,
  hooks: SubAgentHooks,
): AgentTool[] {
  if (choice === "0") return base;
  const options: SubAgentOptions = {
    model,
    tools: base.filter((tool) => tool.readOnly),
    agents: subAgentTypes,
    maxSteps: 20,
    maxConcurrent: Number(choice),
    budget: { remaining: 6 },
    max: 6,
    voters: 3,
    ...hooks,
  };
  return [...base, createTaskTool(options), createSpawnAgentsTool(options), createVerifyTool(options)];
}
