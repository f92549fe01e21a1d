import { planTexts } from "./cardTexts";

/** The message that sends an edited plan: "Plano revisto:" and one "- " line per non-blank step. */
export function revisedPlanText(steps: readonly string[]): string {
  const lines = steps.map((step) => step.replace(/\s+/g, " ").trim()).filter((step) => step !== "");
  return [planTexts.revised, ...lines.map((step) => `- ${step}`)].join("\n");
}
