import { describe, expect, it } from "vitest";
import { allowedReasoningModes, reasoningModesFor } from "./reasoningModes";
import type { Model } from "./records";

const model = (spec: string, reasoningModes?: string[]): Model => ({
  spec,
  label: spec,
  description: "",
  vision: false,
  tools: false,
  contextK: 8,
  ...(reasoningModes ? { reasoningModes } : {}),
});

describe("reasoningModesFor", () => {
  it.each([
    ["vorn/mirelle-1", ["off"]],
    ["runpod/vornzell", ["off", "low", "medium", "high", "max"]],
    ["runpod/cyankiwi/Qwen3.5-35B-A3B-AWQ-4bit", ["off", "low", "medium", "high", "max"]],
    ["openrouter/qwen/qwen3.5-35b-a3b", ["off"]],
    ["openrouter/qwen/qwen3.8-27b", ["off", "low", "medium", "max"]],
    ["RUNPOD/qwen/QWEN3.8-27b-fp8", ["off", "low", "medium", "max"]],
    ["runpod/Qwen/Qwen3.8-27B-FP16", []],
    ["deepseek/deepseek-v4-pro", ["off", "low", "high", "max"]],
    ["deepinfra/deepseek-ai/DeepSeek-V4-Flash", ["off", "low", "high", "max"]],
    ["deepinfra/deepseek-ai/deepseek-v4-flash", []],
    ["openrouter/openai/gpt-oss-20b", ["off", "low", "medium", "high"]],
    ["groq/qwen/qwen3.8-27b", ["off", "low", "medium", "high"]],
    ["groq/qwen/qwen3.6-27b", ["off", "high"]],
    ["mock/qualquer", ["off", "low", "medium", "high", "max"]],
    ["outro/modelo", []],
  ])("%s accepts %j", (id, modes) => {
    expect(reasoningModesFor(id)).toEqual(modes);
  });
});

describe("allowedReasoningModes", () => {
  it.each([
    ["no models", [], []],
    ["one model's own list wins over the table", [model("mock/a", ["off", "high"])], ["off", "high"]],
    [
      "auto over two models keeps what both accept, in the first's order",
      [model("x", ["off", "low", "high", "max"]), model("y", ["off", "low", "medium", "high"])],
      ["off", "low", "high"],
    ],
    ["a model without modes leaves none", [model("mock/a"), model("outro/b")], []],
  ])("%s", (_name, models, modes) => {
    expect(allowedReasoningModes(models)).toEqual(modes);
  });
});
