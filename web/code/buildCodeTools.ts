import type { AgentTool, ConfirmRequest } from "./agentTypes";
import { bashTool } from "./bashTool";
import { createFetchUrlTool, type FetchUrlOptions } from "./fetchUrl";
import { editFileTool, listDirTool, readFileTool, writeFileTool } from "./fileTools";
import { updatePlanTool } from "./planTool";
import { globTool, grepTool } from "./searchTools";

/** Reports the changes a tool made: each allowed request with a patch, once the tool's result is no error. */
function reportingPatches(tool: AgentTool, onPatch: (request: ConfirmRequest) => void): AgentTool {
  return {
    ...tool,
    async run(args, ctx) {
      const allowed: ConfirmRequest[] = [];
      const result = await tool.run(args, {
        ...ctx,
        confirm: async (request) => {
          const answer = await ctx.confirm(request);
          if (answer && request.patch) allowed.push(request);
          return answer;
        },
      });
      if (!result.isError) for (const request of allowed) onPatch(request);
      return result;
    },
  };
}

/** The nine base tools in the order the model is offered them; the first six change nothing. */
export function buildCodeTools(
  onPatch?: (request: ConfirmRequest) => void,
  fetchOptions?: FetchUrlOptions,
): AgentTool[] {
  const wrap = (tool: AgentTool) => (onPatch ? reportingPatches(tool, onPatch) : tool);
  return [
    readFileTool,
    listDirTool,
    globTool,
    grepTool,
    createFetchUrlTool(fetchOptions),
    updatePlanTool,
    wrap(editFileTool),
    wrap(writeFileTool),
    bashTool,
  ];
}
