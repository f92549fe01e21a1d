// The brand and effort labels of the coding agent, in the order the selectors show them.
import type { CodeBrand, CodeEffort } from "./codePreferences";

export const brandLabels: Readonly<Record<CodeBrand, string>> = Object.freeze({
  zell: "Vorn Zell 2",
  orvan: "Vorn Orvan 1",
  tiska: "Vorn Tiska 1",
});

export const effortLabels: Readonly<Record<CodeEffort, string>> = Object.freeze({
  low: "Rápido",
  medium: "Padrão",
  high: "Raciocínio",
  max: "Máximo",
});

export const brandOrder: readonly CodeBrand[] = ["zell", "orvan", "tiska"];
export const effortOrder: readonly CodeEffort[] = ["low", "medium", "high", "max"];

export function isCodeBrand(value: unknown): value is CodeBrand {
  return brandOrder.some((brand) => brand === value);
}

export function isCodeEffort(value: unknown): value is CodeEffort {
  return effortOrder.some((effort) => effort === value);
}

/** The `max_tokens` of a coding turn. */
export function maxTokensFor(effort: CodeEffort): number {
  return effort === "max" ? 16_384 : 8_192;
}
