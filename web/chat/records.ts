// The chat's records as the service sends and takes them, and the helpers that build the client's own messages.

import type {
  CitationPart,
  Conversation,
  FilePart,
  ImagePart,
  ImageSource,
  Message,
  MessagePart,
  MessageRole,
  MessageStatus,
  TextPart,
} from "../foundation";

export type {
  CitationPart,
  Conversation,
  FilePart,
  ImagePart,
  ImageSource,
  Message,
  MessagePart,
  MessageRole,
  MessageStatus,
  TextPart,
};

/** An uploaded file as POST /api/files/upload answers it. */
export type Attachment = { id: string; fileName: string; mediaType: string; documentId?: string };

export type ConversationGroup = { id: string; name: string; memory: string };

export type Model = {
  spec: string;
  label: string;
  description: string;
  vision: boolean;
  tools: boolean;
  contextK: number;
  reasoningModes?: string[];
};

export const imageModelId = "vorn/mirelle-1";
/** The chat's own model choice that lets the service pick; sent as the profile "balanced". */
export const autoModelId = "auto";

export type ReasoningLevel = "off" | "low" | "medium" | "high" | "max";

/** The body of POST /api/chat; members appear only when set. */
export type ChatRequest = {
  content: MessagePart[];
  conversationId?: string;
  /** Edits only; null edits a conversation's first message. */
  parentId?: string | null;
  regenerateOf?: string;
  model?: string;
  profile?: string;
  reasoning?: string;
  attachmentIds?: string[];
  temporary?: true;
  webSearch?: true;
  imageGeneration?: true;
};

export type Usage = { inputTokens: number; outputTokens: number };
export type ModelAlternative = { spec: string; label: string };

/** One event of a reply stream. */
export type ChatEvent =
  | { type: "delta"; text: string }
  | { type: "status"; text: string; fase?: string; decorridoMs?: number; alternativa?: ModelAlternative }
  | { type: "citations"; citations: CitationPart[] }
  | { type: "tool-call"; name: string }
  | { type: "tool-result" }
  | { type: "done"; reason: string; usage?: Usage; generationMs?: number; model?: string; content?: MessagePart[] }
  | { type: "error"; message: string; generationMs?: number };

export function partsText(parts: readonly MessagePart[]): string {
  let text = "";
  for (const part of parts) if (part.type === "text") text += part.text;
  return text;
}

export function citationParts(parts: readonly MessagePart[]): CitationPart[] {
  return parts.filter((part): part is CitationPart => part.type === "citation");
}

export function newMessageId(): string {
  return crypto.randomUUID();
}

export function conversationTitle(title: string | null | undefined): string {
  if (title === null || title === undefined || title.trim() === "" || title === "New chat") return "Nova conversa";
  return title;
}

/** The part that sending makes of an uploaded file. */
export function attachmentPart(attachment: Attachment): ImagePart | FilePart {
  if (attachment.mediaType.startsWith("image/")) {
    return { type: "image", mediaType: attachment.mediaType, source: { kind: "file", fileId: attachment.id } };
  }
  const part: FilePart = {
    type: "file",
    fileId: attachment.id,
    fileName: attachment.fileName,
    mediaType: attachment.mediaType,
  };
  if (attachment.documentId !== undefined) part.documentId = attachment.documentId;
  return part;
}

export function newUserMessage(parts: MessagePart[], conversationId: string, parentId: string | null = null): Message {
  return {
    id: newMessageId(),
    conversationId,
    parentId,
    role: "user",
    content: parts,
    text: partsText(parts),
    model: null,
    status: "complete",
    inputTokens: 0,
    outputTokens: 0,
    costUsd: 0,
    error: null,
    createdAt: new Date().toISOString(),
  };
}

export type AssistantMessageInput = {
  id: string;
  conversationId: string;
  text: string;
  citations: CitationPart[];
  status: MessageStatus;
  error?: string | null;
  usage?: Usage;
  model?: string | null;
  generationMs?: number | null;
  content?: MessagePart[];
  /** The message that a resumption continues. */
  base?: Message | null;
  /** The optimistic user message this reply answers, the parent when there is no base. */
  userMessageId?: string | null;
};

export function assistantMessage(input: AssistantMessageInput): Message {
  const base = input.base ?? null;
  const content: MessagePart[] = input.content ?? [
    ...(input.text !== "" ? [{ type: "text", text: input.text } as TextPart] : []),
    ...input.citations,
  ];
  const message: Message = {
    id: input.id,
    conversationId: input.conversationId,
    parentId: base ? base.parentId : (input.userMessageId ?? null),
    role: "assistant",
    content,
    text: input.text,
    model: input.model ?? base?.model ?? null,
    status: input.status,
    inputTokens: input.usage?.inputTokens ?? 0,
    outputTokens: input.usage?.outputTokens ?? 0,
    costUsd: 0,
    error: input.error ?? null,
    generationMs: input.generationMs ?? base?.generationMs ?? null,
    createdAt: base?.createdAt ?? new Date().toISOString(),
  };
  if (base && base.siblingIndex !== undefined) {
    message.siblingIndex = base.siblingIndex;
    if (base.siblingCount !== undefined) message.siblingCount = base.siblingCount;
    if (base.siblingIds !== undefined) message.siblingIds = base.siblingIds;
  }
  return message;
}

/** The chat's wording of a failed send. */
export function sendErrorText(error: unknown): string {
  if (error instanceof TypeError) return "Sem ligação ao servidor. Verifica a internet e tenta de novo.";
  const message = errorMessage(error);
  return message !== "" ? message : "Não foi possível enviar. Tenta de novo.";
}

/** The non-blank message of an error-like value, else the empty text. */
export function errorMessage(error: unknown): string {
  if (typeof error === "object" && error !== null && "message" in error) {
    const message = error.message;
    if (typeof message === "string" && message.trim() !== "") return message;
  }
  return "";
}
