import { describe, expect, it } from "vitest";
import { higherRisk, isRiskLevel, riskLevels } from "./riskLevel";
import type { RiskLevel } from "./riskLevel";
import { activeWorkStatuses, taskStatusLabel, workingTaskStatuses } from "./taskStatus";

describe("RiskLevel", () => {
  it.each<[RiskLevel, RiskLevel, RiskLevel]>([
    ["leitura", "escrita", "escrita"],
    ["pagamento", "destrutivo", "pagamento"],
    ["externo", "externo", "externo"],
    ["destrutivo", "externo", "destrutivo"],
  ])("the higher of %s and %s is %s", (a, b, higher) => {
    expect(higherRisk(a, b)).toBe(higher);
    expect(higherRisk(b, a)).toBe(higher);
  });

  it("orders the scale from reading to payment and knows only its five levels", () => {
    expect(riskLevels).toEqual(["leitura", "escrita", "externo", "destrutivo", "pagamento"]);
    expect(["leitura", "pagamento", "Leitura", "alto", null].map(isRiskLevel)).toEqual([
      true,
      true,
      false,
      false,
      false,
    ]);
  });
});

describe("task statuses", () => {
  it.each<[string, string, boolean, boolean]>([
    ["queued", "Na fila", true, true],
    ["running", "A trabalhar", true, true],
    ["approval", "À espera de ti", true, true],
    ["question", "À espera de ti", true, false],
    ["a_espera", "À espera de ti", false, true],
    ["done", "Concluída", false, false],
    ["stopped", "Parada", false, false],
    ["interrupted", "Interrompida", false, false],
    ["error", "Erro", false, false],
    ["pausada", "pausada", false, false],
    ["toString", "toString", false, false],
  ])("%s reads %j (working %s, active %s)", (status, label, working, active) => {
    expect(taskStatusLabel(status)).toBe(label);
    expect(workingTaskStatuses.has(status)).toBe(working);
    expect(activeWorkStatuses.has(status)).toBe(active);
  });
});
