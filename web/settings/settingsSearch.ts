import type { SettingsNavItem } from "./catalogue";

/** Accents and case do not matter to the search: "memoria" finds "memória". */
export function foldForSearch(text: string): string {
  return text
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase();
}

export type SettingsListEntry =
  { kind: "group"; key: string; label: string } | { kind: "section"; key: string; item: SettingsNavItem };

/** The sections a search leaves, in order; an empty or blank search leaves them all. */
export function visibleSettingsItems(items: readonly SettingsNavItem[], search: string): SettingsNavItem[] {
  const wanted = foldForSearch(search.trim());
  if (wanted === "") return [...items];
  return items.filter((item) => foldForSearch(`${item.label} ${item.alias} ${item.group}`).includes(wanted));
}

/** The list as shown: a group heading before the first visible section of each run of one group. */
export function settingsListEntries(visible: readonly SettingsNavItem[]): SettingsListEntry[] {
  const entries: SettingsListEntry[] = [];
  let previousGroup: string | null = null;
  for (const item of visible) {
    if (item.group !== "" && item.group !== previousGroup) {
      entries.push({ kind: "group", key: `group:${item.id}`, label: item.group });
    }
    previousGroup = item.group;
    entries.push({ kind: "section", key: item.id, item });
  }
  return entries;
}
