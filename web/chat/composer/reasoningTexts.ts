import type { ReasoningLevel } from "../records";

export const reasoningLabels: Record<ReasoningLevel, string> = {
  off: "Desligado",
  low: "Baixo",
  medium: "Médio",
  high: "Alto",
  max: "Máximo",
};

export const reasoningDescriptions: Record<ReasoningLevel, string> = {
  off: "Resposta direta, sem raciocínio.",
  low: "Uma análise breve para decisões simples.",
  medium: "Mais análise para tarefas com vários passos.",
  high: "Análise aprofundada para problemas exigentes.",
  max: "O maior esforço disponível neste modelo.",
};
