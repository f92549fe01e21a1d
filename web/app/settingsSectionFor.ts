/** The sections of the desktop settings dialog, by id. */
export const settingsSectionIds = [
  "general",
  "personalization",
  "appearance",
  "notifications",
  "mcp",
  "vornwork",
  "account",
  "seguranca",
  "usage",
  "data",
  "about",
  "app",
] as const;

export type SettingsSectionId = (typeof settingsSectionIds)[number];

const aliases: ReadonlyMap<string, SettingsSectionId> = new Map([
  ["conta", "account"],
  ["aparencia", "appearance"],
  ["personalizacao", "personalization"],
  ["notificacoes", "notifications"],
  ["connectors", "mcp"],
  ["ligacoes", "mcp"],
  ["security", "seguranca"],
  ["privacy", "data"],
  ["dados", "data"],
  ["code", "app"],
  ["shortcuts", "app"],
  ["desktop", "app"],
  ["ajuda", "about"],
  ["help", "about"],
]);

const sectionIds: ReadonlySet<string> = new Set(settingsSectionIds);

/** The settings section a route alias names (exact, case as written); anything else is "general". */
export function settingsSectionFor(alias?: string | null): SettingsSectionId {
  if (!alias) return "general";
  if (sectionIds.has(alias)) return alias as SettingsSectionId;
  return aliases.get(alias) ?? "general";
}
