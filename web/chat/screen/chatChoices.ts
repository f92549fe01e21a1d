import type { SendOptions } from "../chatStreamController";
import type { ModelChoice } from "../modelMemory";
import { allowedReasoningModes } from "../reasoningModes";
import { autoModelId, imageModelId, type Attachment, type Model, type ReasoningLevel } from "../records";

// How the screen's model and reasoning choice turn into what a request carries.

export type ChatMode = "chat" | "work" | "help";

/** The models a choice stands for: every model but the image model for "auto", else the chosen one. */
export function selectedModels(models: readonly Model[], choice: ModelChoice): Model[] {
  if (choice.model === autoModelId) return models.filter((model) => model.spec !== imageModelId);
  return models.filter((model) => model.spec === choice.model);
}

export function reasoningModesOf(models: readonly Model[], choice: ModelChoice): ReasoningLevel[] {
  return allowedReasoningModes(selectedModels(models, choice));
}

/** The reasoning sent: the chosen mode when the selected models allow it, else "off". */
export function reasoningSent(models: readonly Model[], choice: ModelChoice): ReasoningLevel {
  return reasoningModesOf(models, choice).includes(choice.reasoning) ? choice.reasoning : "off";
}

/** The ids the choice may take: "auto" and every model but the image model. */
export function allowedModelIds(models: readonly Model[]): string[] {
  return [autoModelId, ...models.filter((model) => model.spec !== imageModelId).map((model) => model.spec)];
}

export const hasImageModel = (models: readonly Model[]) => models.some((model) => model.spec === imageModelId);

/** The options of a new message. */
export function newMessageOptions(
  models: readonly Model[],
  choice: ModelChoice,
  extra: { attachments?: Attachment[]; imageMode: boolean; temporary: boolean },
): SendOptions {
  const options: SendOptions = { reasoning: reasoningSent(models, choice) };
  if (choice.model === autoModelId) options.profile = "balanced";
  else options.model = choice.model;
  if (extra.attachments && extra.attachments.length > 0) options.attachments = extra.attachments;
  if (extra.imageMode && hasImageModel(models)) options.imageGeneration = true;
  if (extra.temporary) options.temporary = true;
  return options;
}

/** The options of an edit or a regeneration: the model only when one was chosen, and the reasoning. */
export function replyOptions(models: readonly Model[], choice: ModelChoice): SendOptions {
  const options: SendOptions = { reasoning: reasoningSent(models, choice) };
  if (choice.model !== autoModelId) options.model = choice.model;
  return options;
}

export function supportsVision(
  models: readonly Model[],
  choice: ModelChoice,
  { mode, workAttachments, visionEnabled }: { mode: ChatMode; workAttachments: boolean; visionEnabled: boolean },
): boolean {
  if (mode === "work" && workAttachments) return true;
  if (visionEnabled) return true;
  return choice.model !== autoModelId && models.some((model) => model.spec === choice.model && model.vision);
}

export type WorkPlaceholderState = { asking: boolean; active: boolean; openEnded: boolean };

export function composerPlaceholder(mode: ChatMode, work: WorkPlaceholderState): string {
  if (mode === "help") return "Como podemos ajudar?";
  if (mode === "chat") return "Escreve uma mensagem…";
  if (work.asking) return "Responde ao agente…";
  if (work.active) return "Dizer algo ao agente…";
  if (work.openEnded) return "Descreve o que queres feito…";
  return "Descreve o que queres feito, com o site https://…";
}
