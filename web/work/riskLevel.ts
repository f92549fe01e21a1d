/** The risk scale of an agent action, from lowest to highest. */
export const riskLevels = ["leitura", "escrita", "externo", "destrutivo", "pagamento"] as const;

export type RiskLevel = (typeof riskLevels)[number];

export function isRiskLevel(value: unknown): value is RiskLevel {
  return typeof value === "string" && (riskLevels as readonly string[]).includes(value);
}

export function riskRank(level: RiskLevel): number {
  return riskLevels.indexOf(level);
}

/** The higher of two levels on the scale. */
export function higherRisk(a: RiskLevel, b: RiskLevel): RiskLevel {
  return riskRank(b) > riskRank(a) ? b : a;
}
