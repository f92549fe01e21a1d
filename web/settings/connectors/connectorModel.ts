// The connector gallery's records as the service sends them, read field by field, and the pure rules of the
// gallery: the catalogue filter and its lists, the connected test, the logo tile and the safe paths.

export type McpServer = {
  id: string;
  name: string;
  titulo?: string;
  url: string;
  enabled: boolean;
  logo?: string;
  lastError?: string;
  lastTools?: number;
};

export type AuthKind = "oauth" | "chave" | "nenhuma" | "desconhecida";

export type CatalogueEntry = {
  id: string;
  titulo: string;
  descricao?: string;
  dominio: string;
  categoria: string;
  autenticacao: AuthKind;
  curado: boolean;
  logo?: string;
  url: string;
  dicaDaChave?: string;
};

export type ConnectorTool = { name: string; description: string };

export type ConnectorTestResult = { ok: boolean; tools?: ConnectorTool[]; toolCount?: number; error?: string };

export type ConnectResult =
  | { estado: "ligado"; ferramentas?: number }
  | { estado: "precisa-de-chave"; cabecalho: string; dica?: string }
  | { estado: "autorizar"; authorizeUrl: string }
  | { estado: "autorizar-no-site" }
  | { estado: "erro"; mensagem: string }
  | { estado: "outro" }
  | { estado: null; error?: string };

export const connectorCategories: readonly { id: string; label: string }[] = [
  { id: "produtividade", label: "Produtividade" },
  { id: "programacao", label: "Programação" },
  { id: "dados", label: "Dados e análise" },
  { id: "cloud", label: "Cloud e infraestrutura" },
  { id: "negocio", label: "Negócio e vendas" },
  { id: "financas", label: "Finanças" },
  { id: "comunicacao", label: "Comunicação" },
  { id: "criativo", label: "Design e media" },
  { id: "conhecimento", label: "Documentação e pesquisa" },
  { id: "ia", label: "IA" },
  { id: "outros", label: "Outros" },
];

export function categoryLabel(id: string): string {
  return connectorCategories.find((category) => category.id === id)?.label ?? "Outros";
}

export const authLabels: Readonly<Record<AuthKind, string | null>> = {
  oauth: "Autorizar no site",
  chave: "Com chave de API",
  nenhuma: "Liga já",
  desconhecida: null,
};

export const catalogueStep = 60;

export const logoPalette = ["#5b7cfa", "#2bb673", "#f59e0b", "#ef4444", "#8b5cf6", "#06b6d4", "#ec4899", "#64748b"];

type Json = Record<string, unknown>;

function record(value: unknown): Json | null {
  return typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Json) : null;
}

function optionalText(value: unknown): string | undefined {
  return typeof value === "string" ? value : undefined;
}

function finiteNumber(value: unknown): number | undefined {
  return typeof value === "number" && Number.isFinite(value) ? value : undefined;
}

/** The answer's `servers`, or null when it holds no list. An entry without a text id is dropped. */
export function readServers(answer: unknown): McpServer[] | null {
  const servers = record(answer)?.servers;
  if (!Array.isArray(servers)) return null;
  return servers.flatMap((entry) => {
    const server = record(entry);
    if (!server || typeof server.id !== "string") return [];
    const read: McpServer = {
      id: server.id,
      name: optionalText(server.name) ?? "",
      url: optionalText(server.url) ?? "",
      enabled: server.enabled === true,
    };
    const titulo = optionalText(server.titulo);
    if (titulo !== undefined && titulo !== "") read.titulo = titulo;
    const logo = optionalText(server.logo);
    if (logo !== undefined) read.logo = logo;
    const lastError = optionalText(server.lastError);
    if (lastError !== undefined && lastError !== "") read.lastError = lastError;
    const lastTools = finiteNumber(server.lastTools);
    if (lastTools !== undefined) read.lastTools = lastTools;
    return [read];
  });
}

const authKinds = new Set<string>(["oauth", "chave", "nenhuma", "desconhecida"]);

/** The catalogue's `itens`, or null when the answer holds no list. */
export function readCatalogue(answer: unknown): CatalogueEntry[] | null {
  const itens = record(answer)?.itens;
  if (!Array.isArray(itens)) return null;
  return itens.flatMap((entry) => {
    const item = record(entry);
    if (!item || typeof item.id !== "string") return [];
    const autenticacao =
      typeof item.autenticacao === "string" && authKinds.has(item.autenticacao) ? item.autenticacao : "desconhecida";
    const read: CatalogueEntry = {
      id: item.id,
      titulo: optionalText(item.titulo) ?? "",
      dominio: optionalText(item.dominio) ?? "",
      categoria: optionalText(item.categoria) ?? "",
      autenticacao: autenticacao as AuthKind,
      curado: item.curado === true,
      url: optionalText(item.url) ?? "",
    };
    const descricao = optionalText(item.descricao);
    if (descricao !== undefined) read.descricao = descricao;
    const logo = optionalText(item.logo);
    if (logo !== undefined) read.logo = logo;
    const dica = optionalText(item.dicaDaChave);
    if (dica !== undefined && dica !== "") read.dicaDaChave = dica;
    return [read];
  });
}

export function readConnectResult(answer: unknown): ConnectResult {
  const body = record(answer);
  if (!body || !("estado" in body) || body.estado === undefined || body.estado === null) {
    const error = optionalText(body?.error);
    return error !== undefined && error !== "" ? { estado: null, error } : { estado: null };
  }
  switch (body.estado) {
    case "ligado": {
      const ferramentas = finiteNumber(body.ferramentas);
      return ferramentas === undefined ? { estado: "ligado" } : { estado: "ligado", ferramentas };
    }
    case "precisa-de-chave": {
      const dica = optionalText(body.dica);
      const cabecalho = optionalText(body.cabecalho) ?? "";
      return dica !== undefined && dica !== ""
        ? { estado: "precisa-de-chave", cabecalho, dica }
        : { estado: "precisa-de-chave", cabecalho };
    }
    case "autorizar":
      return { estado: "autorizar", authorizeUrl: optionalText(body.authorizeUrl) ?? "" };
    case "autorizar-no-site":
      return { estado: "autorizar-no-site" };
    case "erro":
      return { estado: "erro", mensagem: optionalText(body.mensagem) ?? "" };
    default:
      return { estado: "outro" };
  }
}

/** A test answer; an unreadable body counts as an empty object, which is not OK. */
export function readTestResult(answer: unknown): ConnectorTestResult {
  const body = record(answer) ?? {};
  const result: ConnectorTestResult = { ok: body.ok === true };
  if (Array.isArray(body.tools)) {
    result.tools = body.tools.flatMap((entry) => {
      const tool = record(entry);
      if (!tool || typeof tool.name !== "string") return [];
      return [{ name: tool.name, description: optionalText(tool.description) ?? "" }];
    });
  }
  const toolCount = finiteNumber(body.toolCount);
  if (toolCount !== undefined) result.toolCount = toolCount;
  const error = optionalText(body.error);
  if (error !== undefined && error !== "") result.error = error;
  return result;
}

export function displayTitle(server: McpServer): string {
  return server.titulo ?? server.name;
}

/** Connected servers by display title, in Portuguese order. */
export function sortServers(servers: readonly McpServer[]): McpServer[] {
  return [...servers].sort((a, b) => displayTitle(a).localeCompare(displayTitle(b), "pt"));
}

/** Folds text for searching: no accents, lower case. */
export function foldText(text: string): string {
  return text
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase();
}

// Each entry's folded text, made once per entry object: a catalogue of thousands is folded once, not per key.
const haystacks = new WeakMap<CatalogueEntry, string>();

function haystackOf(entry: CatalogueEntry): string {
  let folded = haystacks.get(entry);
  if (folded === undefined) {
    folded = foldText(`${entry.titulo} ${entry.descricao ?? ""} ${entry.dominio}`);
    haystacks.set(entry, folded);
  }
  return folded;
}

export function filterCatalogue(
  entries: readonly CatalogueEntry[],
  filter: { texto: string; categoria: string | null },
): CatalogueEntry[] {
  const words = foldText(filter.texto)
    .split(/\s+/u)
    .filter((word) => word !== "");
  return entries.filter((entry) => {
    if (filter.categoria !== null && entry.categoria !== filter.categoria) return false;
    if (words.length === 0) return true;
    const haystack = haystackOf(entry);
    return words.every((word) => haystack.includes(word));
  });
}

export type CategoryChipView = { id: string; label: string; count: number };

export type CatalogueView = {
  /** Entries matching the text alone: the count of "Todos". */
  allCount: number;
  chips: CategoryChipView[];
  highlights: CatalogueEntry[];
  /** The first `shown` entries of the paged list. */
  paged: CatalogueEntry[];
  remaining: number;
  /** Whether highlights are split off, so the "Todos os serviços" heading is shown. */
  split: boolean;
};

/** What the catalogue section shows for a search text, a category and the number of paged cards shown. */
export function catalogueView(
  entries: readonly CatalogueEntry[],
  texto: string,
  categoria: string | null,
  shown: number,
): CatalogueView {
  const byText = filterCatalogue(entries, { texto, categoria: null });
  const counts = new Map<string, number>();
  for (const entry of byText) counts.set(entry.categoria, (counts.get(entry.categoria) ?? 0) + 1);
  const chips = connectorCategories.flatMap((category) => {
    const count = counts.get(category.id) ?? 0;
    return count > 0 ? [{ id: category.id, label: category.label, count }] : [];
  });
  const visible = categoria === null ? byText : byText.filter((entry) => entry.categoria === categoria);
  const split = texto.trim() === "" && categoria === null;
  const highlights = split ? visible.filter((entry) => entry.curado) : [];
  const rest = split ? visible.filter((entry) => !entry.curado) : visible;
  const paged = rest.slice(0, shown);
  return { allCount: byText.length, chips, highlights, paged, remaining: rest.length - paged.length, split };
}

/** The "Nada encontrado" sentence for a search text and a category. */
export function nothingFoundText(texto: string, categoria: string | null): string {
  const trimmed = texto.trim();
  return (
    "Nada encontrado" +
    (trimmed !== "" ? ` para «${trimmed}»` : "") +
    (categoria !== null ? ` em ${categoryLabel(categoria)}` : "") +
    "."
  );
}

export function normaliseAddress(address: string): string {
  return address.replace(/\/+$/u, "").toLowerCase();
}

/** The addresses of the switched-on servers: a catalogue entry with one of them counts as connected. */
export function connectedAddresses(servers: readonly McpServer[]): Set<string> {
  return new Set(servers.filter((server) => server.enabled).map((server) => normaliseAddress(server.url)));
}

/** The logo tile's colour: the palette entry at the sum of the title's characters' first UTF-16 units. */
export function logoColor(titulo: string): string {
  let sum = 0;
  for (const character of titulo) sum += character.charCodeAt(0);
  return logoPalette[sum % logoPalette.length] ?? "#64748b";
}

export function logoInitial(titulo: string): string {
  const first = Array.from(titulo.trim())[0];
  return first === undefined ? "?" : first.toUpperCase();
}

/**
 * The absolute address of a logo the service gives as a path. Only a path of the service itself is taken: anything
 * that would resolve elsewhere (another origin, "//host", a scheme such as javascript:) gives none, and the tile shows.
 */
export function logoUrl(serverUrl: string, logo: string | undefined): string | undefined {
  if (logo === undefined || !logo.startsWith("/") || logo.startsWith("//")) return undefined;
  try {
    const base = new URL(serverUrl);
    const resolved = new URL(logo, base);
    return resolved.origin === base.origin ? resolved.href : undefined;
  } catch {
    return undefined;
  }
}

export class UnusableIdError extends Error {}

/**
 * The path of one connected server's endpoint. The id is percent-encoded, so "/", "?", "#" and "%" stay inside its
 * segment; an id that URL parsing would still read as a dot segment cannot be addressed at all.
 */
export function serverPath(id: string, rest = ""): string {
  const segment = encodeURIComponent(id);
  if (segment === "" || /^(\.|%2e){1,2}$/iu.test(segment)) throw new UnusableIdError(id);
  return `/api/mcp/${segment}${rest}`;
}

/** The web site's settings page that finishes the connection of a catalogue entry. */
export function handoffPath(id: string): string {
  return `/settings?connect=${encodeURIComponent(id)}#mcp`;
}

/**
 * Whether an authorisation address is acceptable: https, or http on this computer only ("localhost" or an IPv4
 * address in 127.0.0.0/8, never a name that merely begins "127."). Throws when it does not parse.
 */
export function isSafeAuthorizeUrl(address: string): boolean {
  const url = new URL(address);
  if (url.protocol === "https:") return true;
  if (url.protocol !== "http:") return false;
  return url.hostname === "localhost" || /^127\.\d{1,3}\.\d{1,3}\.\d{1,3}$/u.test(url.hostname);
}

/** The custom server's name as typed: ASCII letters, digits and "-" only, in lower case. */
export function customServerName(typed: string): string {
  return typed.replace(/[^A-Za-z0-9-]/g, "-").toLowerCase();
}
