import { describe, expect, it } from "vitest";
import type { Model } from "../records";
import { composerPlaceholder, newMessageOptions, reasoningModesOf, replyOptions, supportsVision } from "./chatChoices";

function model(spec: string, fields: Partial<Model> = {}): Model {
  return { spec, label: spec, description: "", vision: false, tools: false, contextK: 8, ...fields };
}

const models = [
  model("mock/a", { reasoningModes: ["off", "low", "high"] }),
  model("mock/b", { reasoningModes: ["off", "high"], vision: true }),
  model("vorn/mirelle-1"),
];

describe("request options", () => {
  it.each([
    [
      "auto sends the balanced profile and no model",
      { model: "auto", reasoning: "high" },
      { reasoning: "high", profile: "balanced" },
      { reasoning: "high" },
    ],
    [
      "a chosen model is named",
      { model: "mock/a", reasoning: "low" },
      { reasoning: "low", model: "mock/a" },
      { reasoning: "low", model: "mock/a" },
    ],
    [
      "a mode the selected models do not share falls back to off",
      { model: "auto", reasoning: "low" },
      { reasoning: "off", profile: "balanced" },
      { reasoning: "off" },
    ],
  ] as const)("%s", (_name, choice, message, reply) => {
    expect(newMessageOptions(models, choice, { imageMode: false, temporary: false })).toEqual(message);
    expect(replyOptions(models, choice)).toEqual(reply);
  });

  it("adds attachments, image generation and the temporary flag only when they apply", () => {
    const attachments = [{ id: "f1", fileName: "a.png", mediaType: "image/png" }];
    const choice = { model: "mock/a", reasoning: "off" } as const;
    expect(newMessageOptions(models, choice, { attachments, imageMode: true, temporary: true })).toEqual({
      reasoning: "off",
      model: "mock/a",
      attachments,
      imageGeneration: true,
      temporary: true,
    });
    const withoutImageModel = models.slice(0, 2);
    expect(
      newMessageOptions(withoutImageModel, choice, { attachments: [], imageMode: true, temporary: false }),
    ).toEqual({
      reasoning: "off",
      model: "mock/a",
    });
  });

  it("the modes of auto are those every model but the image model shares", () => {
    expect(reasoningModesOf(models, { model: "auto", reasoning: "off" })).toEqual(["off", "high"]);
    expect(reasoningModesOf(models, { model: "desconhecido", reasoning: "off" })).toEqual([]);
  });
});

describe("supportsVision", () => {
  it.each([
    ["a chosen model with vision", { model: "mock/b", reasoning: "off" }, "chat", false, false, true],
    ["auto alone", { model: "auto", reasoning: "off" }, "chat", false, false, false],
    ["the account allows images", { model: "auto", reasoning: "off" }, "chat", false, true, true],
    ["work mode with attachments allowed", { model: "mock/a", reasoning: "off" }, "work", true, false, true],
    ["work attachments outside work mode", { model: "mock/a", reasoning: "off" }, "chat", true, false, false],
  ] as const)("%s", (_name, choice, mode, workAttachments, visionEnabled, expected) => {
    expect(supportsVision(models, choice, { mode, workAttachments, visionEnabled })).toBe(expected);
  });
});

describe("composerPlaceholder", () => {
  const idle = { asking: false, active: false, openEnded: false };
  it.each([
    ["chat", idle, "Escreve uma mensagem…"],
    ["help", { ...idle, asking: true }, "Como podemos ajudar?"],
    ["work", { ...idle, asking: true, active: true }, "Responde ao agente…"],
    ["work", { ...idle, active: true, openEnded: true }, "Dizer algo ao agente…"],
    ["work", { ...idle, openEnded: true }, "Descreve o que queres feito…"],
    ["work", idle, "Descreve o que queres feito, com o site https://…"],
  ] as const)("%s %j", (mode, work, text) => {
    expect(composerPlaceholder(mode, work)).toBe(text);
  });
});
