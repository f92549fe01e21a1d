import type { Conversation, ConversationGroup, Model } from "../records";

// The service's lists as the chat screen keeps them. Entries without an id are dropped; a field of the wrong type
// takes its empty value, so one odd record never breaks the sidebar.

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");
const textOrNull = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);
const hasId = (value: unknown): value is Record<string, unknown> & { id: string } =>
  isObject(value) && typeof value.id === "string" && value.id !== "";

export function readConversation(value: unknown): Conversation | null {
  if (!hasId(value)) return null;
  return {
    id: value.id,
    title: text(value.title),
    pinned: value.pinned === true,
    groupId: textOrNull(value.groupId),
    lastMessageAt: textOrNull(value.lastMessageAt),
  };
}

/** A list of conversations, each id once (the first one wins). */
export function readConversations(value: unknown): Conversation[] {
  if (!Array.isArray(value)) return [];
  const seen = new Set<string>();
  const list: Conversation[] = [];
  for (const entry of value) {
    const conversation = readConversation(entry);
    if (conversation && !seen.has(conversation.id)) {
      seen.add(conversation.id);
      list.push(conversation);
    }
  }
  return list;
}

export function readGroup(value: unknown): ConversationGroup | null {
  if (!hasId(value)) return null;
  return { id: value.id, name: text(value.name), memory: text(value.memory) };
}

export function readGroups(value: unknown): ConversationGroup[] {
  if (!Array.isArray(value)) return [];
  return value.map(readGroup).filter((group): group is ConversationGroup => group !== null);
}

export type ConversationHit = { id: string; title: string };
export type MessageHit = { id: string; conversationId: string; conversationTitle: string; snippet: string };
export type SearchHits = { conversations: ConversationHit[]; messages: MessageHit[] };

export function readSearchHits(value: unknown): SearchHits {
  const answer = isObject(value) ? value : {};
  const conversations = (Array.isArray(answer.conversations) ? answer.conversations : [])
    .filter(hasId)
    .map((hit) => ({ id: hit.id, title: text(hit.title) }));
  const messages = (Array.isArray(answer.messages) ? answer.messages : [])
    .filter(hasId)
    .filter((hit) => typeof hit.conversationId === "string" && hit.conversationId !== "")
    .map((hit) => ({
      id: hit.id,
      conversationId: hit.conversationId as string,
      conversationTitle: text(hit.conversationTitle),
      snippet: text(hit.snippet),
    }));
  return { conversations, messages };
}

/** The `url` of a share answer, or null when the conversation is not shared. */
export function readShareUrl(value: unknown): string | null {
  return isObject(value) && typeof value.url === "string" && value.url !== "" ? value.url : null;
}

/** The models of GET /api/models; an entry without a `spec` is dropped. */
export function readModels(value: unknown): Model[] {
  if (!Array.isArray(value)) return [];
  const models: Model[] = [];
  for (const entry of value) {
    if (!isObject(entry) || typeof entry.spec !== "string" || entry.spec === "") continue;
    const model: Model = {
      spec: entry.spec,
      label: typeof entry.label === "string" && entry.label !== "" ? entry.label : entry.spec,
      description: text(entry.description),
      vision: entry.vision === true,
      tools: entry.tools === true,
      contextK: typeof entry.contextK === "number" ? entry.contextK : 0,
    };
    if (Array.isArray(entry.reasoningModes)) {
      model.reasoningModes = entry.reasoningModes.filter((mode): mode is string => typeof mode === "string");
    }
    models.push(model);
  }
  return models;
}
