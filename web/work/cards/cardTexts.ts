// Fixed texts of the approval, question and plan-review cards.

import type { RiskLevel } from "../riskLevel";

/** What an action at a risk level may do; "leitura" needs no label. */
export const riskLabels: Readonly<Partial<Record<RiskLevel, string>>> = {
  escrita: "Altera dados",
  externo: "Envia ou altera dados no serviço",
  destrutivo: "Pode apagar ou cancelar",
  pagamento: "Mexe em dinheiro",
};

export const toolPhrases = {
  terminal: "correr este comando",
  python: "correr este script Python",
} as const;

export const approvalTexts = {
  reinforced: "Confirmação reforçada",
  asked: "Aprovação pedida",
  paused: "Prazo em pausa enquanto controlas o browser.",
  longWait: "À espera de ti",
  expired: "A aprovação expirou.",
  mismatch: "O nome acessível do botão é diferente do texto visível.",
  otherSite: "Vai para outro site: ",
  escalated: "O revisor automático pediu a tua decisão: ",
  agentReason: "Motivo do agente (não verificado): ",
  runs: "O que vai correr",
  screenshotAlt: "Zona da página onde a ação vai acontecer",
  enlarge: "Ampliar a captura",
  caption: "Elemento assinalado na captura · campos sensíveis tapados",
  details: "Detalhes",
  actionLabel: "Ação: ",
  visibleText: "Texto visível: ",
  accessibleName: "Nome acessível: ",
  noName: "(sem nome)",
  nameDiffers: " · diferente do texto visível",
  target: "Destino",
  targetOtherSite: " · outro site: ",
  currentPage: "Página atual: ",
  arguments: "Argumentos: ",
  formData: "Dados do formulário:",
  emptyValue: "(vazio)",
  modelReason: "Justificação do modelo (não verificada): ",
  deny: "Recusar",
  allow: "Permitir",
  alwaysTool: "Permitir sempre esta ferramenta",
  alwaysToolTip:
    "Aprova esta chamada e, daqui para a frente, esta ferramenta deste conector sem perguntar. Envios, eliminações e pagamentos continuam a perguntar. Revogas nas Definições › VornWork.",
  alwaysSite: "Permitir sempre este site",
  alwaysSiteTip:
    "Aprova e, daqui para a frente, deixa o agente abrir este site sem perguntar (e fazer nele cliques e preenchimentos simples). Envios, eliminações e pagamentos continuam a perguntar. Revogas nas Definições.",
  alwaysIn: "Permitir sempre em ",
  alwaysInTip:
    "Aprova esta ação e, daqui para a frente, cliques e preenchimentos simples neste site. Envios, eliminações e pagamentos continuam a perguntar. Revogas nas Definições.",
  enlarged: "Captura ampliada",
  enlargedAlt: "Captura do browser ampliada",
  close: "Fechar",
} as const;

export const connectorTexts = {
  curated: "Catálogo VadiVari",
  custom: "Servidor personalizado",
  tool: "Ferramenta: ",
  arguments: "Argumentos da chamada",
  masked: "valor tapado",
  maskedChip: " tapado",
  trueValue: " — o serviço recebe o valor verdadeiro.",
} as const;

/** "1 valor sensível tapado aqui — o serviço recebe o valor verdadeiro." */
export function maskedNote(n: number): string {
  return (n === 1 ? "1 valor sensível tapado aqui" : `${n} valores sensíveis tapados aqui`) + connectorTexts.trueValue;
}

export const questionTexts = {
  suggested: "Respostas sugeridas",
  field: "A tua resposta",
  placeholderOr: "Ou escreve a tua resposta…",
  placeholder: "Escreve a tua resposta…",
  send: "Responder",
} as const;

export const planTexts = {
  title: "Plano para aprovar",
  step: "Passo ",
  remove: "Tirar o passo ",
  removeTip: "Tirar este passo",
  add: "Acrescentar um passo",
  send: "Enviar alterações",
  cancel: "Cancelar",
  revised: "Plano revisto:",
} as const;
