import { describe, expect, it } from "vitest";
import type { Conversation, ConversationGroup } from "../records";
import { sidebarPlaces } from "./conversationPlaces";

// Local times, so that the sections follow the local midnight wherever the test runs.
const now = new Date(2025, 5, 10, 15, 30).getTime();
const at = (...parts: [number, number, number, number, number]) => new Date(...parts).toISOString();

function conversation(id: string, fields: Partial<Conversation> = {}): Conversation {
  return { id, title: id, pinned: false, groupId: null, lastMessageAt: at(2025, 5, 10, 9, 0), ...fields };
}

const groups: ConversationGroup[] = [
  { id: "g1", name: "Viagens", memory: "" },
  { id: "g2", name: "Trabalho", memory: "" },
];

const ids = (list: readonly Conversation[]) => list.map((entry) => entry.id);
const sectionsOf = (places: ReturnType<typeof sidebarPlaces>) =>
  places.sections.map((section) => [section.label, ids(section.conversations)]);

describe("sidebarPlaces", () => {
  it.each([
    ["today at midnight", at(2025, 5, 10, 0, 0), "Hoje"],
    ["yesterday at 23:59", at(2025, 5, 9, 23, 59), "Ontem"],
    ["yesterday at midnight", at(2025, 5, 9, 0, 0), "Ontem"],
    ["seven days ago at noon", at(2025, 5, 3, 12, 0), "Últimos 7 dias"],
    ["seven days before midnight exactly", at(2025, 5, 3, 0, 0), "Últimos 7 dias"],
    ["a minute before that", at(2025, 5, 2, 23, 59), "Mais antigas"],
    ["no last message", null, "Mais antigas"],
    ["an unreadable date", "ontem", "Mais antigas"],
  ])("%s goes under its age section", (_name, lastMessageAt, label) => {
    const places = sidebarPlaces([conversation("c", { lastMessageAt })], [], { archived: false, now });
    expect(sectionsOf(places)).toEqual([[label, ["c"]]]);
  });

  it("keeps the service's order inside each section and leaves empty sections out", () => {
    const list = [
      conversation("old", { lastMessageAt: null }),
      conversation("t1"),
      conversation("p1", { pinned: true, lastMessageAt: null }),
      conversation("t2"),
    ];
    expect(sectionsOf(sidebarPlaces(list, [], { archived: false, now }))).toEqual([
      ["Fixadas", ["p1"]],
      ["Hoje", ["t1", "t2"]],
      ["Mais antigas", ["old"]],
    ]);
  });

  it("before the clock is read the unpinned ones stand in one section", () => {
    const list = [conversation("a"), conversation("b", { lastMessageAt: null }), conversation("p", { pinned: true })];
    expect(sectionsOf(sidebarPlaces(list, [], { archived: false, now: null }))).toEqual([
      ["Fixadas", ["p"]],
      ["Recentes", ["a", "b"]],
    ]);
  });

  it("a grouped conversation shows only under its group, pinned or not; a deleted group's ones come back", () => {
    const list = [
      conversation("in-g1", { groupId: "g1", pinned: true }),
      conversation("in-g2", { groupId: "g2" }),
      conversation("orphan", { groupId: "gone" }),
    ];
    const places = sidebarPlaces(list, groups, { archived: false, now });
    expect(places.groups.map((place) => [place.group.id, ids(place.conversations)])).toEqual([
      ["g1", ["in-g1"]],
      ["g2", ["in-g2"]],
    ]);
    expect(sectionsOf(places)).toEqual([["Hoje", ["orphan"]]]);
  });

  it("the archive lists everything under one heading, without groups, pins or ages", () => {
    const list = [conversation("a", { groupId: "g1" }), conversation("b", { pinned: true, lastMessageAt: null })];
    const places = sidebarPlaces(list, groups, { archived: true, now });
    expect(places.groups).toEqual([]);
    expect(sectionsOf(places)).toEqual([["Arquivadas", ["a", "b"]]]);
    expect(sidebarPlaces([], groups, { archived: true, now }).sections).toEqual([]);
  });
});
