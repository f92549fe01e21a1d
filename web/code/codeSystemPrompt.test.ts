import { describe, expect, it } from "vitest";
import type { AgentTool } from "./agentTypes";
import { buildCodeTools } from "./buildCodeTools";
import { codeSystemPrompt, promptPlatform } from "./codeSystemPrompt";
import { createSpawnAgentsTool, createTaskTool, createVerifyTool, type SubAgentOptions } from "./subAgents";
import { subAgentTypes } from "./subAgentTypes";

const subAgentLine =
  "- Para pesquisas amplas no código (muitos ficheiros, várias áreas) usa subagentes (task / spawn_agents): poupam o contexto desta conversa.";
const options: SubAgentOptions = {
  model: { turn: () => ({ async *[Symbol.asyncIterator]() {} }) },
  tools: [],
  agents: subAgentTypes,
};
const withSubAgents = [
  ...buildCodeTools(),
  createTaskTool(options),
  createSpawnAgentsTool(options),
  createVerifyTool(options),
];
const prompt = (tools: AgentTool[]) =>
  codeSystemPrompt({ cwd: "/home/dev/proj", platform: "Linux", modelLabel: "Vorn Orvan 1" }, tools);

describe("codeSystemPrompt", () => {
  it("has seven sections naming the folder, the platform, the model and every tool in order", () => {
    const text = prompt(withSubAgents);
    const sections = text.split("\n\n");
    expect(sections).toHaveLength(7);
    expect(sections[2]).toBe(
      "Ambiente:\n- Diretório de trabalho: /home/dev/proj\n- Sistema: Linux\n- As ferramentas estão confinadas a este projeto (não saem da raiz).",
    );
    expect(sections[3]).toBe(
      "Ferramentas: read_file, list_dir, glob, grep, fetch_url, update_plan, edit_file, write_file, bash, task, spawn_agents, verify",
    );
    expect(sections[1]?.match(/Vorn Orvan 1/g)).toHaveLength(3);
    expect(sections[4]?.split("\n")).toHaveLength(11);
    expect(text).toContain(subAgentLine);
  });

  it.each<[string, AgentTool[], number, string[]]>([
    ["without sub-agents", buildCodeTools(), 9, ["bash", "update_plan"]],
    ["with read-only tools only", buildCodeTools().filter((t) => t.readOnly), 7, ["update_plan"]],
    ["with no tools", [], 5, []],
  ])("%s keeps only the lines of the tools offered", (_name, tools, lines, present) => {
    const working = prompt(tools).split("\n\n")[4]?.split("\n") ?? [];
    expect(working).toHaveLength(lines + 1);
    expect(working).not.toContain(subAgentLine);
    expect(working.some((line) => line.includes("No bash, prefere"))).toBe(present.includes("bash"));
    expect(working.some((line) => line.includes("update_plan para mostrar"))).toBe(present.includes("update_plan"));
  });

  it.each<[string, string]>([
    ["Win32", "win32"],
    ["MacIntel", "darwin"],
    ["Linux x86_64", "Linux"],
    ["", "Linux"],
  ])("the platform %j is named %s", (platform, named) => {
    expect(promptPlatform(platform)).toBe(named);
  });
});
