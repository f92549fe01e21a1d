// The security rows' figures: two answers of the service turned into counts, and the counts into words.

export type SecuritySummary = {
  doisPassos: boolean | null;
  metodos: number;
  dispositivos: number | null;
  sessoes: number | null;
  chaves: number | null;
  apps: number | null;
};

function record(value: unknown): Record<string, unknown> | null {
  return typeof value === "object" && value !== null && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : null;
}

// A list the answer left out, or sent as something else, counts as empty.
function lengthOf(value: unknown): number {
  return Array.isArray(value) ? value.length : 0;
}

/** `status` and `access` are the answers' bodies, or null for a request that failed. */
export function summariseSecurity(status: unknown, access: unknown): SecuritySummary {
  const state = status === null ? null : (record(status) ?? {});
  const sessions = access === null ? null : (record(access) ?? {});
  return {
    doisPassos: state ? state.ativo === true : null,
    metodos: state ? lengthOf(state.fatores) : 0,
    dispositivos: state ? lengthOf(state.dispositivos) : null,
    sessoes: sessions ? lengthOf(sessions.sessoes) + lengthOf(sessions.aparelhos) : null,
    chaves: sessions ? lengthOf(sessions.chaves) : null,
    apps: sessions ? lengthOf(sessions.apps) : null,
  };
}

export function countWording(
  summary: SecuritySummary | null,
  value: number | null,
  singular: string,
  plural: string,
  zero = "Nenhum",
): string {
  if (summary === null) return "…";
  if (value === null) return "—";
  if (value === 0) return zero;
  if (value === 1) return `1 ${singular}`;
  return `${value} ${plural}`;
}

export function twoStepWording(summary: SecuritySummary | null): string {
  if (summary === null) return "…";
  if (summary.doisPassos === null) return "—";
  if (!summary.doisPassos) return "Desligada";
  return `Ativa · ${countWording(summary, summary.metodos, "método", "métodos")}`;
}
