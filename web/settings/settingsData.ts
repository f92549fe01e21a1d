// The account records the dialog reads from the service, checked field by field: a wrong-typed field reads as
// its empty value, never as a crash.

export type ResponseStyle = "concise" | "normal" | "detailed";

export type Settings = {
  aboutUser: string;
  customInstructions: string;
  memoryEnabled: boolean;
  responseStyle: ResponseStyle;
};

export type UsageSummary = { inputTokens: number; outputTokens: number; costUsd: number };
export type LinkedProvider = { provider: string; connected: boolean };
export type SettingsModel = { spec: string; label: string };

/** Stands for the service request of a section: the bearer token is added, nothing else. */
export type Pedir = (path: string, init?: RequestInit) => Promise<Response>;

export type SettingsStatus = { error: boolean; text: string };

function record(value: unknown): Record<string, unknown> | null {
  return typeof value === "object" && value !== null && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : null;
}

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

function count(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) ? value : 0;
}

/** The answer's `settings`, or null when the answer holds no record at all. */
export function readSettings(answer: unknown): Settings | null {
  const settings = record(record(answer)?.settings);
  if (!settings) return null;
  const style = settings.responseStyle;
  return {
    aboutUser: text(settings.aboutUser),
    customInstructions: text(settings.customInstructions),
    memoryEnabled: settings.memoryEnabled === true,
    responseStyle: style === "concise" || style === "detailed" ? style : "normal",
  };
}

export function readUsage(answer: unknown): UsageSummary | null {
  const summary = record(record(answer)?.summary);
  if (!summary) return null;
  return {
    inputTokens: count(summary.inputTokens),
    outputTokens: count(summary.outputTokens),
    costUsd: count(summary.costUsd),
  };
}

export function readProviders(answer: unknown): LinkedProvider[] | null {
  const providers = record(answer)?.providers;
  if (!Array.isArray(providers)) return null;
  return providers.flatMap((entry) => {
    const provider = record(entry);
    if (!provider || typeof provider.provider !== "string") return [];
    return [{ provider: provider.provider, connected: provider.connected === true }];
  });
}

/** A missing list is an empty one. */
export function readModels(answer: unknown): SettingsModel[] {
  const models = record(answer)?.models;
  if (!Array.isArray(models)) return [];
  return models.flatMap((entry) => {
    const model = record(entry);
    if (!model || typeof model.spec !== "string" || model.spec === "") return [];
    return [{ spec: model.spec, label: typeof model.label === "string" ? model.label : model.spec }];
  });
}

export type Memory = { id: string; text: string };

export function readMemories(answer: unknown): Memory[] | null {
  const memories = record(answer)?.memories;
  if (!Array.isArray(memories)) return null;
  return memories.flatMap((entry) => {
    const memory = record(entry);
    if (!memory || typeof memory.id !== "string" || memory.id === "") return [];
    return [{ id: memory.id, text: text(memory.text) }];
  });
}

export type ArchivedConversation = { id: string; title: string };

export function readArchived(answer: unknown): ArchivedConversation[] | null {
  const conversations = record(answer)?.conversations;
  if (!Array.isArray(conversations)) return null;
  return conversations.flatMap((entry) => {
    const conversation = record(entry);
    if (!conversation || typeof conversation.id !== "string" || conversation.id === "") return [];
    return [{ id: conversation.id, title: text(conversation.title) }];
  });
}

/** The `deleted` count of a delete-all answer; an unreadable one counts 0. */
export function readDeleted(answer: unknown): number {
  return count(record(answer)?.deleted);
}

/** The body of an answer as JSON, or null when it is not JSON. */
export async function jsonOf(response: Response): Promise<unknown> {
  try {
    return (await response.json()) as unknown;
  } catch {
    return null;
  }
}

/** A failure's own message, except the engine's English text for a network failure. */
export function failureMessage(error: unknown): string | null {
  if (error instanceof TypeError) return null;
  if (error instanceof Error && error.message !== "") return error.message;
  return null;
}

/** Initials of the header's avatar: the first letters of the first two pieces of the name, or of the e-mail. */
export function profileInitials(name: string | null, email: string): string {
  const source = name !== null && name.trim() !== "" ? name : email;
  return source
    .split(/[\s@.]+/u)
    .filter((piece) => piece !== "")
    .slice(0, 2)
    .map((piece) => (Array.from(piece)[0] ?? "").toUpperCase())
    .join("");
}

const ptNumber = new Intl.NumberFormat("pt-PT");

/** A text field's count: its UTF-16 length in pt-PT figures, then the limit. */
export function fieldCount(value: string, limitText: string): string {
  return `${ptNumber.format(value.length)} / ${limitText}`;
}

export function formatTokens(value: number): string {
  return ptNumber.format(value);
}

export function formatCost(value: number): string {
  return new Intl.NumberFormat("pt-PT", { style: "currency", currency: "USD" }).format(value);
}
