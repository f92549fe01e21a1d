import type { Conversation, ConversationGroup } from "../records";

// Where each conversation of the sidebar goes: under its group, among the pinned ones, or in a section by age.

export type ConversationSection = { key: string; label: string; conversations: Conversation[] };
export type GroupPlace = { group: ConversationGroup; conversations: Conversation[] };
export type SidebarPlaces = { groups: GroupPlace[]; sections: ConversationSection[] };

/** The age sections use fixed days counted back from the local midnight that began today. */
export const dayMs = 86_400_000;

function startOfToday(now: number): number {
  const midnight = new Date(now);
  midnight.setHours(0, 0, 0, 0);
  return midnight.getTime();
}

type AgeKey = "today" | "yesterday" | "week" | "older";
const ageLabels: Record<AgeKey, string> = {
  today: "Hoje",
  yesterday: "Ontem",
  week: "Últimos 7 dias",
  older: "Mais antigas",
};

function ageOf(lastMessageAt: string | null, midnight: number): AgeKey {
  const at = lastMessageAt === null ? Number.NaN : Date.parse(lastMessageAt);
  if (Number.isNaN(at)) return "older";
  if (at >= midnight) return "today";
  if (at >= midnight - dayMs) return "yesterday";
  if (at >= midnight - 7 * dayMs) return "week";
  return "older";
}

/**
 * Sorts the conversations (in the service's order) into the sidebar's places. `now` is null before the sidebar has
 * read the clock; the unpinned ones then share one section "Recentes".
 */
export function sidebarPlaces(
  conversations: readonly Conversation[],
  groups: readonly ConversationGroup[],
  { archived, now }: { archived: boolean; now: number | null },
): SidebarPlaces {
  if (archived) {
    const sections =
      conversations.length > 0 ? [{ key: "archived", label: "Arquivadas", conversations: [...conversations] }] : [];
    return { groups: [], sections };
  }

  const groupIds = new Set(groups.map((group) => group.id));
  const inGroup = (conversation: Conversation) => conversation.groupId !== null && groupIds.has(conversation.groupId);
  const places: GroupPlace[] = groups.map((group) => ({
    group,
    conversations: conversations.filter((conversation) => conversation.groupId === group.id),
  }));

  const loose = conversations.filter((conversation) => !inGroup(conversation));
  const sections: ConversationSection[] = [];
  const pinned = loose.filter((conversation) => conversation.pinned);
  if (pinned.length > 0) sections.push({ key: "pinned", label: "Fixadas", conversations: pinned });

  const unpinned = loose.filter((conversation) => !conversation.pinned);
  if (now === null) {
    if (unpinned.length > 0) sections.push({ key: "recent", label: "Recentes", conversations: unpinned });
    return { groups: places, sections };
  }
  const midnight = startOfToday(now);
  const byAge: Record<AgeKey, Conversation[]> = { today: [], yesterday: [], week: [], older: [] };
  for (const conversation of unpinned) byAge[ageOf(conversation.lastMessageAt, midnight)].push(conversation);
  for (const key of ["today", "yesterday", "week", "older"] as const) {
    if (byAge[key].length > 0) sections.push({ key, label: ageLabels[key], conversations: byAge[key] });
  }
  return { groups: places, sections };
}
