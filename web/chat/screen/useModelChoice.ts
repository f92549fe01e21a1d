import type { RefObject } from "react";
import type { ChatTransport } from "../chatTransport";
import type { ModelChoice } from "../modelMemory";
import { autoModelId, type Model } from "../records";
import { useModeloDaConversa } from "../useModeloDaConversa";
import { useModelWarmup } from "../useModelWarmup";
import { allowedModelIds, reasoningModesOf, reasoningSent } from "./chatChoices";

const initialChoice: ModelChoice = { model: autoModelId, reasoning: "off" };

type Options = {
  transport: Pick<ChatTransport, "warmup">;
  models: readonly Model[];
  email: string;
  openId: string | null;
  /** The warm-up runs in chat mode only. */
  chatMode: boolean;
  composerRef: RefObject<HTMLElement | null>;
};

/**
 * The model and reasoning chosen for the open conversation, remembered per account and conversation; the chosen
 * model is warmed up; the reasoning modes it offers and the level that is sent.
 */
export function useModelChoice({ transport, models, email, openId, chatMode, composerRef }: Options) {
  const [choice, changeChoice] = useModeloDaConversa(email, openId, allowedModelIds(models), initialChoice);
  const { aoEscolherModelo } = useModelWarmup({
    transport,
    models,
    model: choice.model,
    auto: autoModelId,
    ativo: chatMode,
    composerRef,
  });
  const modes = reasoningModesOf(models, choice);
  const reasoning = reasoningSent(models, choice);
  return { choice, changeChoice, aoEscolherModelo, modes, reasoning };
}
