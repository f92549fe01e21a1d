// Fixed texts of the task's activity: steps, tool outputs, plan, sub-agents and audit log.

export const stepTexts = {
  resumed: "Retomada depois de uma atualização do servidor",
  escalated: "O revisor automático pediu a tua decisão",
  approvedByReviewer: "aprovada pelo revisor automático",
  allowedOnSite: "permitida sempre neste site",
  approvedByYou: "aprovada por ti",
  expired: "a aprovação expirou",
  refusedByReviewer: "recusada pelo revisor automático",
  refused: "recusada",
  answered: "Respondeste: ",
  controlAsked: "O agente pediu-te o browser",
  controlTaken: "Assumiste o controlo do browser",
  controlExpired: "Ninguém assumiu o browser a tempo; o agente seguiu sem esse passo",
  controlTimeUp: "O controlo voltou ao agente (tempo máximo)",
  controlNoViewers: "O controlo voltou ao agente (ninguém estava a ver)",
  controlReturned: "Devolveste o browser ao agente",
  after: " ao fim de ",
  steps: "Passos da tarefa",
  retry: "Tentar de novo",
  liveOutput: "Saída em direto",
} as const;

export const commandTexts = {
  timedOut: "tempo esgotado",
  ok: "ok",
  body: "Comando e saída",
  noOutput: "(sem saída)",
  cut: "Saída cortada: mostra o início e o fim.",
} as const;

export const planListTexts = {
  title: "Plano da tarefa",
  head: "Plano ",
  suffix: { completed: " (feito)", in_progress: " (em curso)", pending: " (por fazer)" },
} as const;

export const subAgentTexts = {
  section: "Subagentes",
  head: " Subagentes",
  untitled: "Subagente",
  starting: "A começar…",
  noLog: "Sem registo.",
  states: { a_correr: "A trabalhar", concluido: "Concluído", falhou: "Falhou", parado: "Parado" },
} as const;

export const auditTexts = {
  empty: "O registo está vazio.",
  list: "Registo da tarefa",
  kinds: {
    observe: "Leitura da página",
    propose: "Ação proposta",
    decision: "Decisão",
    result: "Resultado",
    answer: "Resposta à pergunta",
    stop: "Parada",
    end: "Fim",
    error: "Erro",
  } as Readonly<Record<string, string>>,
  decisions: {
    approve: "aprovada",
    deny: "recusada",
    escalate: "escalada para ti",
    expired: "expirou",
  } as Readonly<Record<string, string>>,
  actions: { click: "clique", fill: "preenchimento", key: "tecla", drag: "arrastar" } as Readonly<
    Record<string, string>
  >,
  reviewer: "revisor automático",
  alwaysSite: '"permitir sempre"',
  you: "tu",
  executed: "executada",
  notExecuted: "não executada",
  alwaysIn: "sempre em ",
} as const;

/** "3 resultados" after a search's label and query. */
export function resultCount(n: number): string {
  return `${n} resultados`;
}

export function doneCount(done: number, total: number): string {
  return `${done}/${total} concluídos`;
}

export function logHead(n: number): string {
  return `Registo · ${n} ${n === 1 ? "passo" : "passos"}`;
}

export function moreLines(n: number): string {
  return `… (+${n} linhas)`;
}

export function exitCode(code: number): string {
  return `código ${code}`;
}

export function searchResultsLabel(query: string): string {
  return `Resultados de «${query}»`;
}
