import type { Model, ReasoningLevel } from "./records";

export const reasoningLevels: readonly ReasoningLevel[] = ["off", "low", "medium", "high", "max"];

const all = reasoningLevels;
const table: ReadonlyArray<[(id: string) => boolean, readonly ReasoningLevel[]]> = [
  [(id) => id === "vorn/mirelle-1", ["off"]],
  [
    (id) =>
      id === "runpod/vornzell" ||
      id === "runpod/cyankiwi/Qwen3.8-27B-AWQ-INT4" ||
      id === "runpod/cyankiwi/Qwen3.5-35B-A3B-AWQ-4bit",
    all,
  ],
  [(id) => id === "openrouter/qwen/qwen3.5-35b-a3b", ["off"]],
  [(id) => id === "openrouter/qwen/qwen3.8-27b", ["off", "low", "medium", "max"]],
  [(id) => /^runpod\/Qwen\/Qwen3\.8-27B(?:-FP8)?$/i.test(id), ["off", "low", "medium", "max"]],
  [
    (id) =>
      /^deepseek\/deepseek-v4-(flash|pro)$/.test(id) ||
      /^openrouter\/deepseek\/deepseek-v4-(flash|pro)$/.test(id) ||
      /^deepinfra\/deepseek-ai\/DeepSeek-V4-(Flash|Pro)$/.test(id),
    ["off", "low", "high", "max"],
  ],
  [
    (id) => id === "groq/openai/gpt-oss-20b" || id === "openrouter/openai/gpt-oss-20b",
    ["off", "low", "medium", "high"],
  ],
  [(id) => /^groq\/qwen\/qwen3\.8-27b$/.test(id), ["off", "low", "medium", "high"]],
  [(id) => id === "groq/qwen/qwen3.6-27b", ["off", "high"]],
  [(id) => id.startsWith("mock/"), all],
];

export function isReasoningLevel(value: unknown): value is ReasoningLevel {
  return typeof value === "string" && (reasoningLevels as readonly string[]).includes(value);
}

/** The reasoning modes a model id accepts, when the model does not list its own. */
export function reasoningModesFor(modelId: string): ReasoningLevel[] {
  for (const [matches, modes] of table) if (matches(modelId)) return [...modes];
  return [];
}

function modesOf(model: Model): ReasoningLevel[] {
  return Array.isArray(model.reasoningModes)
    ? model.reasoningModes.filter(isReasoningLevel)
    : reasoningModesFor(model.spec);
}

/** The first model's modes, in their order, that every other model also accepts. */
export function allowedReasoningModes(models: readonly Model[]): ReasoningLevel[] {
  const [first, ...others] = models;
  if (!first) return [];
  const rest = others.map(modesOf);
  return modesOf(first).filter((mode) => rest.every((modes) => modes.includes(mode)));
}
