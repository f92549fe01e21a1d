import { describe, expect, it } from "vitest";
import { readPendingApproval } from "../taskValidators";
import type { PendingApproval } from "../records";
import { actionPhrase } from "./actionPhrase";
import { approvalView, deadlineText } from "./approvalView";
import { revisedPlanText } from "./revisedPlanText";

function pending(fields: Record<string, unknown>): PendingApproval {
  const read = readPendingApproval({ id: "p1", ...fields });
  if (read === null) throw new Error("invalid fixture");
  return read;
}

const long = "x".repeat(80);

describe("actionPhrase", () => {
  it.each<[string, Record<string, unknown>, string]>([
    ["terminal", { action: "ferramenta", ferramenta: "terminal" }, "correr este comando"],
    ["python", { action: "ferramenta", ferramenta: "python" }, "correr este script Python"],
    ["page read", { action: "ferramenta", ferramenta: "ler_pagina", site: "https://www.loja.pt/a" }, "ler loja.pt"],
    ["page read, no site", { action: "ferramenta", ferramenta: "ler_pagina" }, "ler esta página"],
    ["open site", { action: "ferramenta", ferramenta: "abrir_site", site: "https://banco.pt/" }, "abrir banco.pt"],
    ["fill", { action: "fill", text: "  Nome \n completo " }, "preencher «Nome completo»"],
    ["fill, long text", { action: "fill", text: long }, `preencher «${"x".repeat(59)}…»`],
    ["fill, no text", { action: "fill" }, "preencher este campo"],
    ["submit", { action: "click", submit: true, text: "Enviar" }, "enviar este formulário"],
    ["cross origin", { action: "click", crossOrigin: true, targetOrigin: "https://b.pt" }, "abrir outro site (b.pt)"],
    ["cross origin, no target", { action: "click", crossOrigin: true }, "abrir outro site"],
    [
      "connector",
      { action: "ferramenta", ferramenta: "mcp_x", conector: { servidor: "Agenda", ferramenta: "criar" } },
      "usar Agenda · criar",
    ],
    ["other tool", { action: "ferramenta", ferramenta: "gerar_imagem" }, "executar esta ação"],
    ["click by label", { action: "click", label: "Comprar" }, "clicar em «Comprar»"],
    ["click without text", { action: "click" }, "clicar neste elemento"],
    ["emoji stays whole", { action: "click", text: `${"a".repeat(58)}😀😀😀` }, `clicar em «${"a".repeat(58)}😀…»`],
  ])("%s", (_name, fields, expected) => {
    expect(actionPhrase(pending(fields))).toBe(expected);
  });
});

describe("deadlineText", () => {
  it.each<[number | null, boolean, string]>([
    [null, false, ""],
    [754, false, "À espera de ti"],
    [600, false, "Expira em 10:00; sem resposta, a tarefa pára sem agir."],
    [75, false, "Expira em 1:15; sem resposta, a tarefa pára sem agir."],
    [5, false, "Expira em 0:05; sem resposta, a tarefa pára sem agir."],
    [0, false, "A aprovação expirou."],
    [1, true, "Prazo em pausa enquanto controlas o browser."],
  ])("%s s left, paused %s", (left, paused, expected) => {
    expect(deadlineText(left, paused)).toBe(expected);
  });
});

describe("approvalView", () => {
  it("reinforces a high-risk click and lists its reasons once, leaving out what the escalation says", () => {
    const view = approvalView(
      pending({
        action: "click",
        text: "Apagar conta",
        risk: "high",
        riskReasons: ["Apaga a conta", "Apaga a conta", "Irreversível"],
        mismatch: true,
        escalada: "Irreversível, confirma",
      }),
      null,
      false,
    );
    expect(view.title).toBe("Queres mesmo clicar em «Apagar conta»?");
    expect(view.primary).toBe("Sim, clicar em «Apagar conta»");
    expect(view.warnings).toEqual(["Apaga a conta", "O nome acessível do botão é diferente do texto visível."]);
    expect(view.detailsOpen).toBe(true);
  });

  it.each<[string, Record<string, unknown>, string | null, boolean]>([
    [
      "write class uses the current origin",
      { classe: "escrita", currentOrigin: "https://a.pt" },
      "https://a.pt",
      false,
    ],
    [
      "opening a site uses the site",
      { action: "ferramenta", ferramenta: "abrir_site", site: "https://b.pt" },
      "https://b.pt",
      false,
    ],
    ["external connector call opens its details", { classe: "externo", conector: { servidor: "S" } }, null, true],
    ["a submitted form opens its details", { submit: true, form: { fields: [] } }, null, false],
  ])("%s", (_name, fields, origin, connectorOpen) => {
    const view = approvalView(pending(fields), null, false);
    expect(view.alwaysOrigin).toBe(origin);
    if (connectorOpen) expect(view.detailsOpen).toBe(true);
  });

  it("hides a connector's mcp: site and marks decided and expired actions", () => {
    const view = approvalView(pending({ site: "mcp:agenda", approved: false }), 0, false);
    expect(view.shownHost).toBe("");
    expect(view.decided).toBe(true);
    expect(view.expired).toBe(true);
  });
});

describe("revisedPlanText", () => {
  it.each<[string[], string]>([
    [["  Abrir   o site ", ""], "Plano revisto:\n- Abrir o site"],
    [["Um", "  ", "Dois"], "Plano revisto:\n- Um\n- Dois"],
    [[], "Plano revisto:"],
  ])("%j", (steps, expected) => {
    expect(revisedPlanText(steps)).toBe(expected);
  });
});
