// The VornWork preferences and saved browser sessions as the service sends them, read field by field, and the
// display helpers of their rows.

export type ApprovalMode = "manual" | "automatico";
export type PlanFirst = "perguntar" | "automatico";

export type AllowedSite = { origem: string };
export type AllowedTool = { servidor: string; servidorNome: string; ferramenta: string };

export type WorkPreferencesRecord = {
  modoAprovacao: ApprovalMode;
  planoAntes: PlanFirst;
  notificar: boolean;
  sites: AllowedSite[];
  /** Absent when the service does not list connector tools at all. */
  ferramentas?: AllowedTool[];
};

export type SavedSession = {
  id: string;
  origin: string;
  enabled: boolean;
  updatedAt: string;
  expiresAt: string;
  lastUsedAt?: string;
  cookieCount: number;
};

type Json = Record<string, unknown>;

function record(value: unknown): Json | null {
  return typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Json) : null;
}

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

/** The preferences record, or null when the answer is no record. */
export function readWorkPreferences(answer: unknown): WorkPreferencesRecord | null {
  const body = record(answer);
  if (!body) return null;
  const sites = Array.isArray(body.sites)
    ? body.sites.flatMap((entry) => {
        const origem = record(entry)?.origem;
        return typeof origem === "string" && origem !== "" ? [{ origem }] : [];
      })
    : [];
  const read: WorkPreferencesRecord = {
    modoAprovacao: body.modoAprovacao === "automatico" ? "automatico" : "manual",
    planoAntes: body.planoAntes === "automatico" ? "automatico" : "perguntar",
    notificar: body.notificar === true,
    sites,
  };
  if (Array.isArray(body.ferramentas)) {
    read.ferramentas = body.ferramentas.flatMap((entry) => {
      const tool = record(entry);
      if (!tool || typeof tool.servidor !== "string" || typeof tool.ferramenta !== "string") return [];
      return [
        {
          servidor: tool.servidor,
          servidorNome: typeof tool.servidorNome === "string" ? tool.servidorNome : tool.servidor,
          ferramenta: tool.ferramenta,
        },
      ];
    });
  }
  return read;
}

/**
 * The saved sessions of a list answer, in its order. A repeated id keeps only its first row: the switch and the
 * deletion address one session by its id, so two rows of one id could not be told apart.
 */
export function readSavedSessions(list: readonly unknown[]): SavedSession[] {
  const seen = new Set<string>();
  return list.flatMap((entry) => {
    const session = record(entry);
    if (!session || typeof session.id !== "string" || session.id === "" || seen.has(session.id)) return [];
    seen.add(session.id);
    const read: SavedSession = {
      id: session.id,
      origin: text(session.origin),
      enabled: session.enabled === true,
      updatedAt: text(session.updatedAt),
      expiresAt: text(session.expiresAt),
      cookieCount:
        typeof session.cookieCount === "number" && Number.isFinite(session.cookieCount) ? session.cookieCount : 0,
    };
    const lastUsedAt = text(session.lastUsedAt);
    if (lastUsedAt !== "") read.lastUsedAt = lastUsedAt;
    return [read];
  });
}

/** The host of an address, with its port; a text that is no URL is given back unchanged. */
export function hostOf(address: string): string {
  try {
    return new URL(address).host;
  } catch {
    return address;
  }
}

const shortDateFormat = new Intl.DateTimeFormat("pt-PT", { day: "numeric", month: "short" });

/** A pt-PT day and short month of an ISO time; none for an absent or unreadable time. */
export function shortDate(iso: string | undefined): string {
  if (iso === undefined || iso === "") return "";
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? "" : shortDateFormat.format(date);
}

/** The line under a saved session's host. */
export function sessionLine(session: SavedSession): string {
  const used = session.lastUsedAt !== undefined ? `usada a ${shortDate(session.lastUsedAt)}` : "ainda não usada";
  const cookies = session.cookieCount === 1 ? "cookie" : "cookies";
  return `Guardada a ${shortDate(session.updatedAt)} · expira a ${shortDate(session.expiresAt)} · ${used} · ${session.cookieCount} ${cookies}`;
}
