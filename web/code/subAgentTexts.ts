// Texts of the sub-agents, their tools and the coding agent's system prompt.

export const subAgentStatusLabels = {
  running: "A trabalhar",
  completed: "Concluído",
  failed: "Falhou",
  cancelled: "Parado",
} as const;

export const subAgentBaseSystem =
  "És um subagente focado do Vorn Code. Executa a tarefa pedida usando as ferramentas disponíveis e termina com um resumo claro e conciso do que encontraste ou fizeste. Não peças esclarecimentos — age com o que tens.";

export const missingPromptText = "falta o prompt.";
export const unknownSubAgentText = (type: string, names: readonly string[]) =>
  `subagente '${type}' não existe.${names.length > 0 ? ` Tipos: ${names.join(", ")}.` : ""}`;
export const subAgentCancelledText = "Cancelado.";
export const budgetSpentText = "Limite de agentes deste pedido atingido. Continua com os resultados disponíveis.";
export const subAgentFailedText = (message: string) => `Falhou: ${message}`;
export const noFinalTextText = "(o subagente terminou sem texto final)";

export const noAgentsText = "spawn_agents: dá pelo menos um agente com prompt.";
export const agentsStartingLabel = (n: number) => `⇶ 0/${n} agentes…`;
export const agentsDoneLabel = (done: number, n: number) => `⇶ ${done}/${n} agentes concluídos`;
export const agentsRanText = (n: number, failed: number) =>
  `${n} agentes correram em paralelo${failed > 0 ? ` (${failed} com erro)` : ""}.`;
export const agentSectionHead = (i: number, description: string, failed: boolean) =>
  `## ${i}. ${description || `agente ${i}`}${failed ? " (erro)" : ""}`;
export const agentsCutText = (n: number, given: number) => `(limitei aos primeiros ${n} de ${given}.)`;

export const missingClaimText = "verify: falta a afirmação.";
export const scepticPrompt = (claim: string, context: string) =>
  `Afirmação a verificar: "${claim}".${context !== "" ? `\nContexto: ${context}` : ""}\n\n` +
  'És um revisor CÉTICO. Tenta REFUTAR esta afirmação usando as ferramentas de leitura (ler ficheiros, procurar, git). Na dúvida, considera-a NÃO provada. Termina com uma linha EXATAMENTE assim: "VEREDITO: refutada" OU "VEREDITO: confirmada" — e depois 1 frase com a razão.';
export const verdictText = (verdict: string, confirmed: number, refuted: number, voters: number) =>
  `Veredito: ${verdict} (${confirmed} confirmam, ${refuted} refutam de ${voters}).`;
export const scepticLine = (k: number, line: string) => `- cético ${k}: ${line}`;
